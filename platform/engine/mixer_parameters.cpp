/*
 * Keeps two layers per exposed parameter: a snapshot value, which transitions move, and an
 * optional code value that hides it from Set until Clear. TransitionTo only records start and end
 * values, and Advance then moves them as time passes. Reset alone decides which names exist.
 */
#include "platform/engine/mixer_parameters.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/mixer.h"

namespace engine {

Result<void> AudioMixerSettings::OnLoaded() {
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    const AudioMixerSnapshot& s = snapshots[i];
    if (s.name.empty()) return Error{"snapshot " + std::to_string(i) + " has no name"};
    for (std::size_t j = 0; j < i; ++j)
      if (snapshots[j].name == s.name) return Error{"snapshot \"" + s.name + "\" appears twice"};
    for (const auto& [parameter, value] : s.values)
      if (!parameters.contains(parameter))
        return Error{"snapshot \"" + s.name + "\" sets \"" + parameter + "\", which is not a parameter"};
  }
  return {};
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  if (AudioMixer* mixer = CurrentMixer()) mixer->TransitionTo(*this, seconds);
}

void MixerParameters::Reset(const AudioMixerSettings& settings) {
  values_.clear();
  for (const auto& [name, value] : settings.parameters) values_[name].snapshot = value;
  transition_ = false;
  ++version_;
}

bool MixerParameters::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::optional<float> MixerParameters::Get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  // Transitions carry on beneath a code value, so Clear reveals where the snapshot value has got
  // to by then.
  return it->second.code ? *it->second.code : it->second.snapshot;
}

bool MixerParameters::Set(std::string_view name, float value) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  it->second.code = value;
  ++version_;
  return true;
}

bool MixerParameters::Clear(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  it->second.code.reset();
  ++version_;
  return true;
}

void MixerParameters::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  // Drops the previous transition's targets: a parameter the new snapshot does not name stays
  // where it had got to.
  for (auto& [name, v] : values_) v.moving = false;
  for (const auto& [name, target] : snapshot.values) {
    auto it = values_.find(name);
    if (it == values_.end()) continue;
    // Starting from the current snapshot value avoids a jump when one transition interrupts
    // another.
    it->second.from = it->second.snapshot;
    it->second.to = target;
    it->second.moving = true;
  }
  duration_ = std::max(0.f, seconds);
  elapsed_ = 0;
  transition_ = true;
}

void MixerParameters::Advance(double seconds) {
  if (!transition_) return;
  elapsed_ += std::max(0.0, seconds);
  // A duration of 0 is done at once, so the division never sees it. From -20 to 0 over 2 seconds,
  // 0.5 seconds in gives t = 0.25 and a value of -15.
  const bool done = elapsed_ >= duration_;
  const double t = done ? 1.0 : elapsed_ / duration_;
  for (auto& [name, v] : values_) {
    if (!v.moving) continue;
    v.snapshot = done ? v.to : static_cast<float>(v.from + (v.to - v.from) * t);
    if (done) v.moving = false;
  }
  if (done) transition_ = false;
  ++version_;
}

}  // namespace engine
