/*
 * Keeps the tuning values by key, with one table, kKeys, saying for each key its type, its range
 * and the field that holds its default. Awake loads the defaults and stores them, and Start
 * subscribes to the fetch event. Each fetch then runs Refill, which replaces every value with the
 * hosted one or its default, writes the progression values into the loaded asset and raises the
 * change event last. Match timings take another path: they stay in the store until
 * ApplyMatchTimings writes them into a match's game mode. The stored number types differ before
 * and after the first refill, and the typed reads accept both.
 */
#include "profile/turfstorm_remote_config.h"

#include <charconv>
#include <cmath>

#include "platform/engine/log.h"
#include "profile/client_asset.h"
#include "platform/sim/fp_decimal.h"
#include "services/core/hosted_remote_config.h"
#include "services/core/instance.h"
#include "services/core/quillfern_plus_system.h"

namespace ts {

namespace {

// Set in Awake, so the store that woke last is the one found. The reference is weak and doesn't
// keep the component alive.
engine::Weak<TurfstormRemoteConfig> instance;

// Decides how a key is stored. Defaults go in as int32, float and fixed point; after a refill Int
// is int64, while Float and Timing are double.
enum class Kind { Text, Int, Float, Timing };

// One key of the dictionary, in dictionary order, with its valid range.
struct KeySpec {
  // The hosted key and the store key are the same text.
  const char* key;
  Kind kind;
  // Of the four member pointers, the one that fits the kind is set and the others stay null. Only
  // a Text key may have none at all, as remote_config_version does; Int, Float and Timing entries
  // are dereferenced without a check.
  std::string RemoteConfigData::*text = nullptr;
  int32_t RemoteConfigData::*integer = nullptr;
  float RemoteConfigData::*real = nullptr;
  // Both bounds are inclusive. Text keys have no range.
  double min = 0;
  double max = 0;
  sim::FP MatchTimings::*timing = nullptr;
  bool nonPositiveValid = false;  // 0 or less is valid too (no clock)
};

using D = RemoteConfigData;
using T = MatchTimings;

// The order here is the order of the store and of the refill's log. Entries are filled by
// position, so the nullptrs skip the pointers that don't apply: an Int entry skips text, a Float
// entry skips text and integer, a Timing entry skips all three.
const KeySpec kKeys[] = {
    {"remote_config_version", Kind::Text},
    {"kick_off_period", Kind::Text, &D::KICK_OFF_PERIOD},
    {"kick_off_duration", Kind::Int, nullptr, &D::KICK_OFF_DURATION, nullptr, 0, 48},
    {"kick_off_config", Kind::Text, &D::KICK_OFF_CONFIG},
    {"xp_to_level_up", Kind::Int, nullptr, &D::XP_TO_LEVEL_UP, nullptr, 1, 100000},
    {"xp_base_increment", Kind::Int, nullptr, &D::XP_BASE_INCREMENT, nullptr, 0, 100000},
    {"xp_modifier_increment", Kind::Float, nullptr, nullptr, &D::XP_MODIFIER_INCREMENT, 0, 10},
    {"xp_modifier_kick_off", Kind::Float, nullptr, nullptr, &D::XP_MODIFIER_KICK_OFF, 0, 10},
    {"xp_modifier_match_duration", Kind::Float, nullptr, nullptr, &D::XP_MODIFIER_MATCH_DURATION, 0, 10},
    {"xp_modifier_party", Kind::Float, nullptr, nullptr, &D::XP_MODIFIER_PARTY, 0, 10},
    {"xp_modifier_on_fire", Kind::Float, nullptr, nullptr, &D::XP_MODIFIER_ON_FIRE, 0, 10},
    {"xp_cap_level", Kind::Int, nullptr, &D::XP_CAP_LEVEL, nullptr, 1, 1000},
    {"xp_cap_amount", Kind::Int, nullptr, &D::XP_CAP_AMOUNT, nullptr, 0, 1000000},
    {"points_to_rank_up", Kind::Int, nullptr, &D::POINTS_TO_RANK_UP, nullptr, 1, 100000},
    {"rating_base", Kind::Int, nullptr, &D::RATING_BASE, nullptr, 0, 10000},
    {"score_modifier_on_fire", Kind::Float, nullptr, nullptr, &D::SCORE_MODIFIER_ON_FIRE, 0, 10},
    {"contribution_weight", Kind::Float, nullptr, nullptr, &D::CONTRIBUTION_WEIGHT, 0, 10},
    {"goal_weight", Kind::Float, nullptr, nullptr, &D::GOAL_WEIGHT, 0, 10},
    {"team_result_weight", Kind::Float, nullptr, nullptr, &D::TEAM_RESULT_WEIGHT, 0, 10},
    {"min_time_in_match", Kind::Int, nullptr, &D::MIN_TIME_IN_MATCH, nullptr, 0, 3600},
    {"max_time_in_match", Kind::Int, nullptr, &D::MAX_TIME_IN_MATCH, nullptr, 0, 3600},
    {"max_goal_difference", Kind::Int, nullptr, &D::MAX_GOAL_DIFFERENCE, nullptr, 1, 100},
    {"match_duration", Kind::Timing, nullptr, nullptr, nullptr, 30, 1800, &T::matchDuration, true},
    {"round_end_delay", Kind::Timing, nullptr, nullptr, nullptr, 0, 30, &T::roundEndDelay},
    {"round_finished_delay", Kind::Timing, nullptr, nullptr, nullptr, 0, 30, &T::roundFinishedDelay},
    {"match_warmup_time", Kind::Timing, nullptr, nullptr, nullptr, 0, 120, &T::matchWarmupTime},
};

// For match_duration 0 and -5 pass by the first test, while 29.5 fails both because its range
// starts at 30. NaN fails every comparison and so is out of range.
bool InRange(const KeySpec& spec, double value) {
  if (spec.nonPositiveValid && value <= 0) return true;
  return value >= spec.min && value <= spec.max;
}

std::string RangeText(const KeySpec& spec) {
  // The bounds are doubles printed in their shortest form: 30 and 1800 give "30-1800", while
  // 100000 prints as 1e+05.
  std::string range = RemoteValueText(spec.min) + "-" + RemoteValueText(spec.max);
  return spec.nonPositiveValid ? "0 or less, or " + range : range;
}

// The text holds no ", Value: ", which is what tells a warning apart from the value lines a refill
// logs.
void WarnDefault(const KeySpec& spec, const std::string& why, const RemoteValue& fallback) {
  engine::Log::Warning(std::string("[RemoteConfig] Key: ") + spec.key + ", " + why + "; using the default " +
                       RemoteValueText(fallback));
}

// A hosted number of the key: the hosted value when it is one and in range,
// else the default (with a warning unless the key is simply absent).
template <class N>
N ReadNumber(const HostedRemoteConfig* hosted, const KeySpec& spec, N fallback) {
  // N is the type the store will hold. The caller's int32 or float default is widened to it on the
  // way in, so a refilled key has the same type whether or not it was hosted.
  if (!hosted) return fallback;
  engine::Result<std::optional<N>> read = [&] {
    if constexpr (std::is_same_v<N, int64_t>) {
      return hosted->GetLong(spec.key);
    } else {
      return hosted->GetDouble(spec.key);
    }
  }();
  // The key is there but its text is no number of this type, such as "ten", or "4.5" for an
  // integer key.
  if (!read.ok()) {
    WarnDefault(spec, read.error().message, fallback);
    return fallback;
  }
  // An absent key is normal and takes its default without a warning.
  if (!read.value()) return fallback;
  N value = *read.value();
  // Checked at full width, before anything is narrowed: 99999999999 for xp_cap_amount is refused
  // here instead of being cut to 32 bits later. The default itself isn't checked.
  if (!InRange(spec, static_cast<double>(value))) {
    WarnDefault(spec, "hosted value " + RemoteValueText(value) + " is outside " + RangeText(spec), fallback);
    return fallback;
  }
  return value;
}

// to_chars ignores the locale, so the decimal separator is always a point, and the result reads
// back as the same number. 64 characters are enough for the integers and floating-point values
// used here.
template <class N>
std::string ShortestText(N value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string RemoteValueText(const RemoteValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // Text and fixed point need branches of their own, since to_chars takes neither.
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, sim::FP>) {
          return sim::FormatDecimal(v);
        } else {
          return ShortestText(v);
        }
      },
      value);
}

TurfstormRemoteConfig* TurfstormRemoteConfig::GetInstance() { return FindInstance(instance); }

void TurfstormRemoteConfig::Awake() {
  instance = engine::Weak<TurfstormRemoteConfig>(this);
  remoteConfigData = LoadClientAsset<RemoteConfigData>("Systems/RemoteConfigData", "[RemoteConfig]", this);
  // Copied before any refill can write into the loaded asset. Without this copy a key that left
  // the hosted configuration would fall back to its last hosted value instead of the authored one.
  authored_ = *remoteConfigData;
  // Timings set by the creator before the store wakes are kept and no file is read. Either way the
  // optional is filled from here on, and PutDefaults and Refill dereference it.
  if (!gameModeTimings) {
    auto timings = ReadGameModeTimings(ContentFolder(), gameModePath);
    if (timings.ok()) {
      gameModeTimings = timings.value();
    } else {
      engine::Log::Error("[RemoteConfig] " + timings.error().message + "; using the game mode's code defaults", this);
      gameModeTimings = TimingsOf(FootballGameMode());
    }
  }
  // In place before any consumer's first frame.
  PutDefaults();
}

void TurfstormRemoteConfig::Start() {
  // The services must exist by now. Without them no listener is added and the store stays on its
  // defaults, even if values are hosted.
  if (quillfernPlusSystem::Instance())
    fetchListener_ = quillfernPlusSystem::OnRemoteConfigFetch().Add([this] { Refill(); });
}

void TurfstormRemoteConfig::OnDestroy() {
  // The listener captures this, so it must not outlive the component. The id is empty when Start
  // never subscribed.
  if (fetchListener_) quillfernPlusSystem::OnRemoteConfigFetch().Remove(*fetchListener_);
}

// Each value keeps its field's own type here. A timing goes in as fixed point, which none of the
// typed reads accept, so it can't be read by key until a refill has stored it as a double.
void TurfstormRemoteConfig::PutDefaults() {
  for (const KeySpec& spec : kKeys) {
    switch (spec.kind) {
      case Kind::Text: Put(spec.key, spec.text ? authored_.*spec.text : std::string()); break;
      case Kind::Int: Put(spec.key, authored_.*spec.integer); break;
      case Kind::Float: Put(spec.key, authored_.*spec.real); break;
      case Kind::Timing: Put(spec.key, (*gameModeTimings).*spec.timing); break;
    }
  }
}

// The pointer leads into the vector. It is good until a new key is added, which may move the
// entries; replacing a value leaves the entry in place.
const RemoteValue* TurfstormRemoteConfig::Find(std::string_view key) const {
  for (const auto& [k, v] : remoteVariables)
    if (k == key) return &v;
  return nullptr;
}

// A known key is overwritten where it stands, so the order of first insertion survives every
// refill. The new value may be of another type than the old one.
void TurfstormRemoteConfig::Put(std::string_view key, RemoteValue value) {
  for (auto& [k, v] : remoteVariables) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  remoteVariables.emplace_back(std::string(key), std::move(value));
}

bool TurfstormRemoteConfig::TryGetRemoteVariable(std::string_view key, int32_t& value) const {
  // The output is reset even when the read fails, so a caller can't keep its own default in it.
  value = 0;
  const RemoteValue* stored = Find(key);
  if (!stored) return false;
  if (const auto* wide = std::get_if<int64_t>(stored)) {
    // Going through the unsigned types keeps the low 32 bits: 2^32 + 5 reads as 5, and -1 stays
    // -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*wide)));
    return true;
  }
  if (const auto* narrow = std::get_if<int32_t>(stored)) {
    value = *narrow;
    return true;
  }
  return false;
}

bool TurfstormRemoteConfig::TryGetRemoteVariable(std::string_view key, float& value) const {
  value = 0;
  const RemoteValue* stored = Find(key);
  if (!stored) return false;
  // A double after a refill, a float before one. Integers aren't converted, so an integer key
  // isn't found by this overload.
  if (const auto* wide = std::get_if<double>(stored)) {
    value = static_cast<float>(*wide);
    return true;
  }
  if (const auto* narrow = std::get_if<float>(stored)) {
    value = *narrow;
    return true;
  }
  return false;
}

bool TurfstormRemoteConfig::TryGetRemoteVariable(std::string_view key, std::string& value) const {
  value.clear();
  const RemoteValue* stored = Find(key);
  // A missing key and a value that isn't text both end up as a null pointer here.
  const auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
  if (!text) return false;
  value = *text;
  return true;
}

// Needs no store, only the hosted configuration, so it also serves keys that kKeys doesn't list.
std::string TurfstormRemoteConfig::TryGetRemoteConfigString(std::string_view key, std::string_view fallback) {
  const HostedRemoteConfig* hosted = HostedRemoteConfig::Instance();
  std::optional<std::string> text = hosted ? hosted->GetString(key) : std::nullopt;
  return text ? *text : std::string(fallback);
}

int64_t TurfstormRemoteConfig::TryGetRemoteConfigLong(std::string_view key, int64_t fallback) {
  const HostedRemoteConfig* hosted = HostedRemoteConfig::Instance();
  if (!hosted) return fallback;
  auto read = hosted->GetLong(key);
  // Unreadable text warns; an absent key falls through to value_or below and stays quiet. No range
  // is applied, as only kKeys has ranges.
  if (!read.ok()) {
    engine::Log::Warning("[RemoteConfig] " + read.error().message + "; using the default " + ShortestText(fallback));
    return fallback;
  }
  return read.value().value_or(fallback);
}

double TurfstormRemoteConfig::TryGetRemoteConfigDouble(std::string_view key, double fallback) {
  const HostedRemoteConfig* hosted = HostedRemoteConfig::Instance();
  if (!hosted) return fallback;
  auto read = hosted->GetDouble(key);
  if (!read.ok()) {
    engine::Log::Warning("[RemoteConfig] " + read.error().message + "; using the default " + ShortestText(fallback));
    return fallback;
  }
  return read.value().value_or(fallback);
}

// Runs in four steps whose order matters: fill every key, repair the time pair, copy the
// progression values into the asset, then log and notify. Defaults come from authored_, so no step
// depends on what an earlier refill stored.
void TurfstormRemoteConfig::Refill() {
  engine::Log::Info("[RemoteConfig] Remote config ready, Fetching info...", this);
  // May be null; every key then takes its default.
  const HostedRemoteConfig* hosted = HostedRemoteConfig::Instance();
  for (const KeySpec& spec : kKeys) {
    switch (spec.kind) {
      case Kind::Text: {
        std::string fallback = spec.text ? authored_.*spec.text : std::string();
        std::optional<std::string> text = hosted ? hosted->GetString(spec.key) : std::nullopt;
        Put(spec.key, text ? *text : fallback);
        break;
      }
      case Kind::Int: Put(spec.key, ReadNumber<int64_t>(hosted, spec, authored_.*spec.integer)); break;
      case Kind::Float: Put(spec.key, ReadNumber<double>(hosted, spec, authored_.*spec.real)); break;
      case Kind::Timing:
        // The default is turned into seconds, so a timing is stored as a double whether or not it
        // was hosted.
        Put(spec.key, ReadNumber<double>(hosted, spec, FPToSeconds((*gameModeTimings).*spec.timing)));
        break;
    }
  }

  // The rating formula needs min <= max; a pair that breaks it goes back to
  // the authored pair.
  const auto& min_time = std::get<int64_t>(*Find("min_time_in_match"));
  // Both references point into the store. The get can't fail, because the loop above has just
  // stored every Int key as int64.
  const auto& max_time = std::get<int64_t>(*Find("max_time_in_match"));
  // Each value may be in range by itself and the pair still be wrong: a hosted minimum of 200 with
  // the default maximum of 180 brings back 15 and 180.
  if (min_time > max_time) {
    engine::Log::Warning("[RemoteConfig] Key: min_time_in_match, " + ShortestText(min_time) +
                         " is above max_time_in_match " + ShortestText(max_time) + "; using the defaults " +
                         ShortestText(authored_.MIN_TIME_IN_MATCH) + " and " + ShortestText(authored_.MAX_TIME_IN_MATCH));
    // The warning above has to be built first, since min_time reads the new value after this line.
    // The explicit int64 matters too: a plain int32 would make the get in the write-back loop
    // throw.
    Put("min_time_in_match", int64_t{authored_.MIN_TIME_IN_MATCH});
    Put("max_time_in_match", int64_t{authored_.MAX_TIME_IN_MATCH});
  }

  // Write the progression keys back into the asset. Every integer key is in
  // its range, so narrowing keeps its value.
  for (const KeySpec& spec : kKeys) {
    // Found for every key, as the first loop put them all. Keys without a progression field, the
    // version and the timings, match none of the three tests and are left out of the asset.
    const RemoteValue& value = *Find(spec.key);
    if (spec.text) (*remoteConfigData).*spec.text = std::get<std::string>(value);
    if (spec.integer) (*remoteConfigData).*spec.integer = static_cast<int32_t>(std::get<int64_t>(value));
    if (spec.real) (*remoteConfigData).*spec.real = static_cast<float>(std::get<double>(value));
  }

  for (const auto& [key, value] : remoteVariables)
    engine::Log::Info("[RemoteConfig] Key: " + key + ", Value: " + RemoteValueText(value), this);
  // Last, so that listeners see the finished store and asset. It is raised once per refill, even
  // when no value changed.
  onRemoteVariablesChanged.Invoke();
}

// Handles both forms of a stored timing: fixed point before the first refill, seconds as a double
// after it. A key that isn't stored leaves the game mode's own timing in place, as get_if on a
// null pointer gives null.
MatchTimings TurfstormRemoteConfig::StoredMatchTimings() const {
  MatchTimings timings = gameModeTimings.value_or(MatchTimings{});
  for (const KeySpec& spec : kKeys) {
    if (spec.kind != Kind::Timing) continue;
    const RemoteValue* value = Find(spec.key);
    if (const auto* fixed = std::get_if<sim::FP>(value)) timings.*spec.timing = *fixed;
    if (const auto* seconds = std::get_if<double>(value)) timings.*spec.timing = SecondsToFP(*seconds);
  }
  return timings;
}

engine::Result<AppliedMatchTimings> TurfstormRemoteConfig::ApplyMatchTimings(sim::AssetDB& assets) const {
  // Applying must come before the freeze, because the digest taken there has to cover the timings
  // the match runs with.
  if (assets.IsFrozen()) return engine::Error{"[RemoteConfig] the match's assets are frozen; timings not applied"};
  auto* mode = assets.EditAsset<FootballGameMode>(gameMode);
  if (!mode) return engine::Error{"[RemoteConfig] " + gameModePath + " is no FootballGameMode of the match's assets"};
  AppliedMatchTimings applied{StoredMatchTimings(), {}};
  // Only this asset set changes. A later refill alters the store alone, so a match keeps the
  // timings it was given.
  WriteTimings(*mode, applied.timings);
  TryGetRemoteVariable("remote_config_version", applied.remoteConfigVersion);
  return applied;
}

}  // namespace ts
