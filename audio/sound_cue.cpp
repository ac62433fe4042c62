/*
 * Decides whether a cue may sound now, picks the elements to play and gathers their sources into
 * one context per play. A play passes the repeat limit, then the throttle, then the selection;
 * PlayElement hands settings and summed delay to the element's own PlayInternal, which recurses
 * when the element is a cue. LastPlayTime is written last, because the sequence pick still needs
 * the time of the previous play. In a continuous cue, each element that starts and does not loop
 * by itself also gets a routine that plays it again.
 */
#include "audio/sound_cue.h"

#include <algorithm>
#include <string>

#include "audio/audio_source_provider.h"
#include "audio/sound_assets.h"
#include "audio/sound_playback_context.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace audio {

// Passing no parent settings marks this cue as the top level. A play refused by the repeat limit
// or the throttle leaves the slot empty, so there is nothing to initialise and the result is
// nullptr.
ContextPtr SoundCue::Play(IAudioSourceProvider* provider, engine::Vector3 position) {
  ContextPtr slot;
  PlayInternal(provider, position, slot, nullptr, 0.0f);
  if (slot) slot->Initialise(m_soundProperties);
  return slot;
}

void SoundCue::PlayInternal(IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                            const SoundProperties* parentProperties, float delay) {
  const double now = engine::Time::unscaledTime();
  // The never-played value is hugely negative, so a first play passes. With a repeat time of 0.1,
  // a play at 5.0 blocks one at 5.05 and allows one at 5.2.
  if (now < static_cast<double>(LastPlayTime) + m_soundProperties.m_minRepeatTime) return;

  // Finished contexts leave the list at every play, so it holds only live ones.
  std::erase_if(m_playingInstances, [](const ContextPtr& c) { return !c->IsPlaying(); });
  const int throttle = m_soundProperties.m_throttle;
  if (throttle > 0 && static_cast<int>(m_playingInstances.size()) >= throttle) {
    if (m_soundProperties.m_throttleType != SoundProperties::ThrottleType::KillOldest) return;
    // The oldest fades out when it has a fade-out time.
    ContextPtr oldest = m_playingInstances.front();
    // Leaves the count at once, even while it still fades: with a throttle of 2 and two playing,
    // one stays listed and the new play makes it two again.
    m_playingInstances.pop_front();
    oldest->StopPlayback();
  }

  if (m_elements.empty()) {
    engine::Log::Warning("No elements to play", name);
    return;
  }

  auto context = std::make_shared<SoundPlaybackContext>(provider);
  // A second pointer to the same context. Being filled already, it makes clips add their sources
  // there and nested cues attach their contexts as children.
  ContextPtr elementSlot = context;
  switch (m_playbackType) {
    case PlaybackType::Random: {
      const int pick = PickRandom();
      PlayElement(static_cast<size_t>(pick), provider, position, elementSlot, parentProperties, delay);
      break;
    }
    case PlaybackType::Sequential:
    case PlaybackType::SequentialRepeatLast: {
      const int index = PickNextInSequence(now);
      PlayElement(static_cast<size_t>(index), provider, position, elementSlot, parentProperties, delay);
      break;
    }
    case PlaybackType::PlayAll:
      for (size_t i = 0; i < m_elements.size(); ++i) {
        PlayElement(i, provider, position, elementSlot, parentProperties, delay);
      }
      break;
  }

  m_playingInstances.push_back(context);
  if (slot) {
    slot->AddChildContext(context);
  } else {
    slot = context;
  }
  // Also when nothing ended up sounding (chance, full pool).
  LastPlayTime = static_cast<float>(now);
}

// Draws an index by weight among the elements missing from the recent history. The caller must
// have checked that there are elements.
int SoundCue::PickRandom() {
  const int count = static_cast<int>(m_elements.size());
  const int historyLength = std::max(0, m_randomHistoryLength);
  // A changed history length discards the old history; -1 matches no index, so nothing is excluded
  // at first.
  if (static_cast<int>(m_randomHistory.size()) != historyLength) m_randomHistory.assign(historyLength, -1);
  if (static_cast<int>(m_randomPicks.size()) != count) m_randomPicks.resize(count);

  // Candidates are packed at the front of m_randomPicks; entries beyond this count are stale.
  int candidates = 0;
  for (int i = 0; i < count; ++i) {
    if (std::find(m_randomHistory.begin(), m_randomHistory.end(), i) == m_randomHistory.end()) {
      m_randomPicks[candidates++] = i;
    }
  }
  // Happens when the history covers every element, for instance three elements with a length of 3
  // after three different picks. Forgetting it all makes each one eligible again, including the
  // latest.
  if (candidates == 0) {
    std::fill(m_randomHistory.begin(), m_randomHistory.end(), -1);
    for (int i = 0; i < count; ++i) m_randomPicks[i] = i;
    candidates = count;
  }

  auto weightOf = [&](int index) { return std::max(0, m_elements[static_cast<size_t>(index)].m_weighting); };
  long long total = 0;
  for (int c = 0; c < candidates; ++c) total += weightOf(m_randomPicks[c]);
  if (total == 0) {
    engine::Log::Warning("Total weight of all SoundCue elements is 0");
    return engine::Random::Range(0, count);
  }

  // Weights are ints; a total beyond int's range is clamped for the draw.
  long long r = engine::Random::Range(0, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
  int pick = m_randomPicks[candidates - 1];
  // Walks the weights until the draw is used up. With weights 1, 1, 2 and a draw of 2, the
  // remainder goes 1, 0, -2, so the third is picked. A weight of 0 leaves the remainder unchanged
  // and is never chosen.
  for (int c = 0; c < candidates; ++c) {
    r -= weightOf(m_randomPicks[c]);
    if (r < 0) {
      pick = m_randomPicks[c];
      break;
    }
  }
  if (historyLength > 0) {
    // The history is a ring: the cursor only grows, and its remainder names the oldest slot to
    // overwrite.
    m_randomHistory[static_cast<size_t>(m_randomHistoryCursor % historyLength)] = pick;
    ++m_randomHistoryCursor;
  }
  return pick;
}

// Three elements give 0, 1, 2, 0 when Sequential and 0, 1, 2, 2 when the last repeats. An idle
// time longer than the reset delay starts over at 0.
int SoundCue::PickNextInSequence(double now) {
  const int count = static_cast<int>(m_elements.size());
  int index;
  if (m_sequenceResetDelay > 0.0f && now - static_cast<double>(LastPlayTime) > m_sequenceResetDelay) {
    index = 0;
  } else {
    index = m_lastPlayedIndex + 1;
    if (index >= count) index = m_playbackType == PlaybackType::Sequential ? 0 : count - 1;
  }
  m_lastPlayedIndex = index;
  return index;
}

void SoundCue::PlayElement(size_t index, IAudioSourceProvider* provider, engine::Vector3 position, ContextPtr& slot,
                           const SoundProperties* parentProperties, float delay) {
  const SoundCueElement& element = m_elements[index];
  if (!element.m_sound) return;
  // The separate test for 0 keeps such an element silent even if the draw is exactly 0.
  if (element.m_chanceToPlay == 0.0f || element.m_chanceToPlay < engine::Random::value()) return;

  // A top-level cue plays its elements with its own record; a nested one scales
  // its own ranges by its parent's.
  std::optional<SoundProperties> aggregate;
  // Stays null when the element ignores its parent; a nested cue then plays with its own record,
  // as if it were at the top level.
  const SoundProperties* properties = nullptr;
  if (!element.m_ignoreParentProperties) {
    if (parentProperties == nullptr) {
      properties = &m_soundProperties;
    } else {
      aggregate = SoundProperties::PlaybackCopy(m_soundProperties);
      aggregate->InheritProperties(*parentProperties);
      properties = &*aggregate;
    }
  }

  // Delays add up through nesting: 0.5 handed down plus 0.2 drawn here starts the element after
  // 0.7 seconds.
  const float elementDelay = element.m_delay.GetRandomValue() + delay;
  element.m_sound->PlayInternal(provider, position, slot, properties, elementDelay);

  // Elements that loop or are continuous keep going by themselves and need no routine.
  if (IsLoopOrContinuous() && !element.m_sound->IsLoopOrContinuous() && provider != nullptr && slot) {
    std::optional<SoundProperties> kept;
    // The pointer may refer to the local aggregate, which ends with this call, so the routine gets
    // a copy of its own.
    if (properties != nullptr) kept = *properties;
    slot->AddRetriggerCoroutine(provider->StartCoroutine(
        Retrigger(element.m_sound, slot, provider, position, std::move(kept), elementDelay, element.m_delay)));
  }
}

// Plays one element again and again; the loop has no exit, so the routine ends only from outside.
// Arguments are taken by value because they must survive each suspension. A 2-second clip with a
// fixed delay of 1 first starts at 1, then at about 4 and 7. For a nested cue the length is 0, so
// only the delay separates attempts, and that cue's own repeat limit still applies.
engine::Routine SoundCue::Retrigger(std::shared_ptr<ISound> sound, ContextPtr context, IAudioSourceProvider* provider,
                                    engine::Vector3 position, std::optional<SoundProperties> properties,
                                    float firstDelay, common::RangedFloat delayRange) {
  // The routine runs on the provider, so the provider outlives every step.
  co_await engine::WaitForSeconds{firstDelay};
  const float playLength = sound->ClipLength();
  for (;;) {
    co_await engine::WaitForSeconds{playLength + delayRange.GetRandomValue()};
    // A nested cue adds a child context with each play, so finished ones are dropped before the
    // next.
    context->PruneFinishedChildren();
    ContextPtr slot = context;
    sound->PlayInternal(provider, position, slot, properties ? &*properties : nullptr, 0.0f);
  }
}

// Reaches clips at any depth, since an element that is a cue forwards the call to its own
// elements.
void SoundCue::Load() {
  for (auto& element : m_elements) {
    if (element.m_sound) element.m_sound->Load();
  }
}

void SoundCue::Unload() {
  for (auto& element : m_elements) {
    if (element.m_sound) element.m_sound->Unload();
  }
}

// Runs the checks that playback relies on and stops at the first failure. Messages name the
// member, and a failing element includes its sound's own message, so an error deep in nested cues
// shows the way down to it.
engine::Result<void> SoundCue::OnLoaded() {
  auto member = [](const std::string& path, const std::string& what) {
    return engine::Error{"member \"" + path + "\": " + what};
  };
  if (auto group = m_soundProperties.ResolveReferences(); !group.ok()) {
    return member("m_soundProperties", group.error().message);
  }
  // The enums come from authored numbers and can hold any integer; the switch in PlayInternal has
  // no branch for a value such as 7.
  const int type = static_cast<int>(m_playbackType);
  if (type < 0 || type > 3) return member("m_playbackType", std::to_string(type) + " is not a playback type");
  const int mode = static_cast<int>(m_playbackMode);
  if (mode < 0 || mode > 1) return member("m_playbackMode", std::to_string(mode) + " is not a playback mode");
  const int throttleType = static_cast<int>(m_soundProperties.m_throttleType);
  if (throttleType < 0 || throttleType > 1) {
    return member("m_soundProperties.m_throttleType", std::to_string(throttleType) + " is not a throttle type");
  }
  if (m_randomHistoryLength < 0) return member("m_randomHistoryLength", "must be 0 or more");
  for (size_t i = 0; i < m_elements.size(); ++i) {
    SoundCueElement& element = m_elements[i];
    const std::string at = "m_elements[" + std::to_string(i) + "]";
    if (element.m_weighting < 0) return member(at + ".m_weighting", "must be 0 or more");
    element.m_sound.reset();
    if (element.m_soundPath.empty()) continue;  // an element without a sound is skipped when played
    auto sound = LoadSound(element.m_soundPath);
    if (!sound.ok()) return member(at + ".m_sound", sound.error().message);
    element.m_sound = sound.value();
  }
  return {};
}

// Needs the name to be set, so it is called after loading and not from OnLoaded.
void SoundCue::WarnAboutSetup() const {
  if (m_playbackMode == PlaybackMode::Continuous && m_playbackType != PlaybackType::PlayAll) {
    engine::Log::Warning("SoundCue \"" + name + "\" is Continuous but not PlayAll: it plays as a step cue", name);
  }
}

}  // namespace audio
