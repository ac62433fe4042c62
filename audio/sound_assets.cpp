/*
 * Turns an asset path into a sound by loading it twice through Resources, first for its kind alone
 * and then as the class that the kind names. Loading a cue comes back into LoadSound for its
 * elements, so a stack of open paths catches cues that lead back to themselves. Errors travel up
 * as results through each enclosing cue.
 */
#include "audio/sound_assets.h"

#include <algorithm>
#include <vector>

#include "audio/sound_clip.h"
#include "audio/sound_cue.h"
#include "platform/engine/log.h"

namespace audio {

namespace {

struct SoundKind {
  std::string kind;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("kind", self.kind);
  }
};

// The sounds being loaded right now, outermost first: a path met again is a cycle.
std::vector<std::string>& LoadingStack() {
  static std::vector<std::string> stack;
  return stack;
}

template <class T>
engine::Result<std::shared_ptr<ISound>> Upcast(engine::Result<std::shared_ptr<T>> loaded) {
  if (!loaded.ok()) return loaded.error();
  return std::shared_ptr<ISound>(std::move(loaded).value());
}

}  // namespace

std::string AssetName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

engine::Result<std::shared_ptr<engine::AudioMixerGroup>> LoadMixerGroup(const std::string& path) {
  if (path.empty()) return std::shared_ptr<engine::AudioMixerGroup>();
  return engine::Resources::Load<engine::AudioMixerGroup>(path);
}

engine::Result<std::shared_ptr<ISound>> LoadSound(std::string_view path) {
  const std::string key(path);
  auto& stack = LoadingStack();
  // With a holding b and b holding a, the third call finds "a" on the stack and stops the
  // recursion.
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
    return engine::Error{"\"" + key + "\" contains itself"};
  }
  auto kind = engine::Resources::Load<SoundKind>(path);
  if (!kind.ok()) return kind.error();

  stack.push_back(key);
  // Runs on every return below, so a failed load also takes its path off the stack.
  struct Pop {
    ~Pop() { LoadingStack().pop_back(); }
  } pop;
  const std::string& name = kind.value()->kind;
  if (name == "SoundClip") return Upcast(LoadNamed<SoundClip>(path));
  if (name == "MusicCue") return Upcast(LoadNamed<MusicCue>(path));
  if (name == "SoundCue") {
    auto cue = engine::Resources::Load<SoundCue>(path);
    // An empty name marks the first load. The name has to be set before the warning, which quotes
    // it.
    if (cue.ok() && cue.value()->name.empty()) {
      cue.value()->name = AssetName(path);
      cue.value()->WarnAboutSetup();
    }
    return Upcast(std::move(cue));
  }
  return engine::Error{engine::Resources::root() + "/" + key + ".json: member \"kind\": unknown sound kind \"" +
                       name + "\""};
}

}  // namespace audio
