// Fuzzes the hosted tuning as a device takes it: the bytes as the hosted
// configuration's JSON (LocalHostedRemoteConfig::LoadJson, the file of
// --remote-config), then a refill of the tuning store from it and the match
// timings written into a game mode. Beside "no crash, no stall":
//  - a refused text is one line and leaves the hosted values as they were;
//  - a refill keeps the store's keys and their order, is the same twice, and
//    gives a key the text does not set its default;
//  - every number key reads as its kind (the text keys as text), whatever
//    the text held, and the four timings reach the game mode as stored.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "profile/hosted_tuning.h"
#include "services/core/local_hosted_remote_config.h"
#include "simulation/match/game_mode.h"

namespace {

struct Host {
  engine::Engine engine{engine::EngineOptions{engine::AudioOutput::Null}};
  ts::TurfstormRemoteConfig* store = nullptr;
  ts::LocalHostedRemoteConfig* hosted = nullptr;
  // The dictionary after a refill from no hosted values.
  std::vector<std::pair<std::string, ts::RemoteValue>> defaults;
};

Host& TheHost() {
  static Host* host = [] {
    fuzz::Quiet().Mute();
    auto* h = new Host;
    h->store = ts::HostTuning({"", "modes/football", ts::TimingsOf(ts::FootballGameMode{})}).value();
    h->hosted = engine::FindObjectOfType<ts::LocalHostedRemoteConfig>();
    h->store->Refill();
    h->defaults = h->store->remoteVariables;
    fuzz::Quiet().Unmute();
    return h;
  }();
  return *host;
}

const char* const kTextKeys[] = {"remote_config_version", "kick_off_period", "kick_off_config"};

bool IsTextKey(const std::string& key) {
  for (const char* text : kTextKeys)
    if (key == text) return true;
  return false;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Host& host = TheHost();
  const std::string text(reinterpret_cast<const char*>(data), size);
  host.hosted->values.clear();
  fuzz::Quiet().Mute();
  const auto loaded = host.hosted->LoadJson(text);
  fuzz::Quiet().Unmute();
  if (!loaded.ok()) {
    fuzz::Check(loaded.error().message.find('\n') == std::string::npos, "a refusal is one line");
    fuzz::Check(host.hosted->values.empty(), "a refused text leaves the hosted values as they were");
    return 0;
  }

  fuzz::Quiet().Mute();
  host.store->Refill();
  const auto first = host.store->remoteVariables;
  host.store->Refill();
  fuzz::Quiet().Unmute();
  fuzz::Check(host.store->remoteVariables == first, "a refill from the same values is the same");
  fuzz::Check(first.size() == host.defaults.size(), "a refill keeps the store's keys");
  for (size_t i = 0; i < first.size(); ++i) {
    const auto& [key, value] = first[i];
    fuzz::Check(key == host.defaults[i].first, "a refill keeps the keys' order");
    if (!host.hosted->values.contains(key) || host.hosted->values.at(key).empty())
      fuzz::Check(value == host.defaults[i].second, "a key the text does not set takes its default");
    if (IsTextKey(key)) {
      std::string read;
      fuzz::Check(host.store->TryGetRemoteVariable(key, read), "a text key reads as text");
    } else {
      int32_t whole = 0;
      float real = 0;
      fuzz::Check(host.store->TryGetRemoteVariable(key, whole) || host.store->TryGetRemoteVariable(key, real),
                  "a number key reads as a number");
    }
  }

  sim::AssetDB assets;
  assets.Add("modes/football", "FootballGameMode", std::make_unique<ts::FootballGameMode>());
  const auto applied = host.store->ApplyMatchTimings(assets);
  fuzz::Check(applied.ok(), "the timings are written into an open game mode");
  const auto* mode = assets.FindAsset<ts::FootballGameMode>(sim::AssetRefFromPath("modes/football"));
  fuzz::Check(ts::TimingsOf(*mode) == host.store->StoredMatchTimings(), "the game mode plays the stored timings");
  return 0;
}

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  return {
      {"seed-empty", Bytes("{}")},
      {"seed-tuned",
       Bytes(R"({"remote_config_version":"7","match_duration":120,"rating_base":"300","xp_modifier_party":1.5,)"
             R"("kick_off_config":{"kick_off_schedule":{"mon":{"enabled":true,"hour":18}}},"round_end_delay":null})")},
      {"hostile-out-of-range", Bytes(R"({"match_duration":"1e999","points_to_rank_up":"-5","min_time_in_match":"900",)"
                                     R"("max_time_in_match":"10","kick_off_duration":"4.5"})")},
      {"hostile-not-numbers", Bytes(R"({"rating_base":"lots","team_result_weight":"nan","match_warmup_time":[1]})")},
      {"hostile-deep", Bytes(R"({"match_duration":)" + std::string(100, '[') + std::string(100, ']') + "}")},
      {"hostile-not-an-object", Bytes("[1,2]")},
      {"hostile-torn", Bytes(R"({"rating_base":)")},
  };
}
