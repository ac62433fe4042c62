// Bot configurations: the default configuration and the weighted
// personalities that the bot fill draws from. Each is a configuration set of
// the toolkit with the game's keys:
//   - the eight personality values, read into Bot.PersonalityValues in slot
//     order (EPersonalityID) when bot logic is attached, each falling back
//     to its default when the set lacks the key;
//   - "Weight", an integer: the personality's share in the weighted draw.
// The same set becomes the bot agent's configuration, so nodes that read
// keys directly see the values the personality was filled from.
//
//   {"$type": "BotConfig", "values": [{"key": "Weight", "type": "Int", "value": 3},
//                                     {"key": "Protective", "type": "FP", "value": 0.8}]}
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bots/config_set.h"
#include "platform/bots/key.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp.h"
#include "simulation/state/components.h"
#include "simulation/state/enums.h"

namespace ts {

struct PersonalityKey {
  std::string_view name;
  bots::AIKey key;
  sim::FP defaultValue;
};

// In slot order. Two keys are spelled unlike their slots: Reactivity reads
// "ReactionTime" and Teamsense reads "TeamSense".
inline constexpr PersonalityKey kPersonalityKeys[8] = {
    {"Accuracy", bots::AIKey::FromName("Accuracy"), sim::fp::Half},
    {"Aggression", bots::AIKey::FromName("Aggression"), sim::fp::Half},
    {"Chaotic", bots::AIKey::FromName("Chaotic"), sim::fp::Zero},
    {"Inertia", bots::AIKey::FromName("Inertia"), sim::fp::Half},
    {"Intensity", bots::AIKey::FromName("Intensity"), sim::fp::Half},
    {"Protective", bots::AIKey::FromName("Protective"), sim::fp::Half},
    {"ReactionTime", bots::AIKey::FromName("ReactionTime"), sim::fp::One},
    {"TeamSense", bots::AIKey::FromName("TeamSense"), sim::fp::One},
};
inline constexpr bots::AIKey kWeightKey = bots::AIKey::FromName("Weight");

using PersonalityValues = sim::FixedArray<sim::FP, 8>;

// The eight values of `config` (null: every default).
PersonalityValues ReadPersonality(const bots::ConfigSet* config);
// The personality's "Protective" value, as the protective pick reads it.
sim::FP ReadProtective(const bots::ConfigSet* config);
// Its "Weight"; a missing key (or a missing set) weighs 0.
int32_t ReadWeight(const bots::ConfigSet* config);

// Bot.GetPersonalityValue: the bot's value of one slot.
inline sim::FP GetPersonalityValue(const Bot& bot, EPersonalityID slot) {
  return bot.PersonalityValues[static_cast<int32_t>(slot)];
}

// A configuration set checked as a bot configuration: the personality keys,
// where present, hold numbers, and "Weight" holds a whole number of 0 or more.
class BotConfig : public bots::ConfigSet {
 public:
  void Validate(sim::AssetValidation& check) const override;
};

// The asset types of the bots' set-up: "BotConfig" and "BotNames".
void RegisterBotAssets(sim::AssetRegistry& registry);

}  // namespace ts
