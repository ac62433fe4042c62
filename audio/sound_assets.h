// Loading the audio assets authored under content/client/ through Resources.
//
// A sound file names its kind, so that a cue's element can name any sound by
// path: {"kind": "SoundClip" | "MusicCue" | "SoundCue", ...the kind's fields}.
// Every other member is the field of the same name; a member left out reads
// as zero, so authored files spell out every field they rely on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/audio_mixer_group.h"
#include "platform/engine/resources.h"
#include "platform/engine/result.h"

namespace audio {

class ISound;

// Loads the sound at the path as the kind its file names. A cue that contains
// itself, directly or through other cues, fails to load.
engine::Result<std::shared_ptr<ISound>> LoadSound(std::string_view path);

// A mixer group asset ("audio/mixer/sfx"); an empty path is no group.
engine::Result<std::shared_ptr<engine::AudioMixerGroup>> LoadMixerGroup(const std::string& path);

// The asset's name: the last part of its path.
std::string AssetName(std::string_view path);

// Loads T through Resources and names it after its file the first time.
template <class T>
engine::Result<std::shared_ptr<T>> LoadNamed(std::string_view path) {
  auto loaded = engine::Resources::Load<T>(path);
  if (loaded.ok() && loaded.value()->name.empty()) loaded.value()->name = AssetName(path);
  return loaded;
}

}  // namespace audio
