/*
 * Reads a bot's settings out of a keyed configuration set and checks authored sets for mistakes.
 * The readers share the keys and defaults of kPersonalityKeys, whose order decides which slot a
 * value lands in.
 */
#include "simulation/match/bot_config.h"

#include <string>

#include "simulation/match/bot_names.h"

namespace ts {

PersonalityValues ReadPersonality(const bots::ConfigSet* config) {
  PersonalityValues values;
  for (int32_t slot = 0; slot < PersonalityValues::Length(); ++slot) {
    const PersonalityKey& k = kPersonalityKeys[slot];
    values[slot] = bots::ConfigValue<sim::FP>(config, k.key, k.defaultValue);
  }
  return values;
}

// Indexing by the enum works because the table follows EPersonalityID, the same order
// ReadPersonality fills.
sim::FP ReadProtective(const bots::ConfigSet* config) {
  const PersonalityKey& k = kPersonalityKeys[static_cast<int32_t>(EPersonalityID::Protective)];
  return bots::ConfigValue<sim::FP>(config, k.key, k.defaultValue);
}

int32_t ReadWeight(const bots::ConfigSet* config) { return bots::ConfigValue<int32_t>(config, kWeightKey, 0); }

void BotConfig::Validate(sim::AssetValidation& check) const {
  ConfigSet::Validate(check);
  for (size_t i = 0; i < values.size(); ++i) {
    const bots::NamedValue& v = values[i];
    const std::string at = "values[" + std::to_string(i) + "]";
    // The sign is looked at only once the type is known to be Int, so a mistyped weight gives one
    // error, not two.
    if (v.key == kWeightKey) {
      if (!v.value.Holds<int32_t>())
        check.Fail(at + ".type", "\"Weight\" must be an Int");
      else if (v.value.Get<int32_t>(0) < 0)
        check.Fail(at + ".value", "\"Weight\" must be 0 or more, not " + std::to_string(v.value.Get<int32_t>(0)));
      continue;
    }
    // A mistyped personality key is refused here because the readers would silently use its
    // default. Keys outside the table pass with any type.
    for (const PersonalityKey& k : kPersonalityKeys)
      if (v.key == k.key && !v.value.Holds<sim::FP>())
        check.Fail(at + ".type", "\"" + v.name + "\" is a personality value and must be an FP");
  }
}

void RegisterBotAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<BotConfig>("BotConfig");
  registry.RegisterAsset<BotNames>("BotNames");
}

}  // namespace ts
