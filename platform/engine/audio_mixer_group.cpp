#include "platform/engine/audio_mixer_group.h"

#include "platform/engine/resources.h"

namespace engine {

namespace {
// How deep parents are being loaded on this thread: a chain deeper than any
// mixer has is a loop.
thread_local int t_parent_depth = 0;
constexpr int kMaxDepth = 16;
}  // namespace

Result<void> AudioMixerGroup::OnLoaded() {
  for (const AudioMixerStage& stage : stages) {
    if (stage.kind != "attenuation" && stage.kind != "lowpass")
      return Error{"stage kind \"" + stage.kind + "\" is neither \"attenuation\" nor \"lowpass\""};
    if (stage.parameter.empty()) return Error{"a stage needs a parameter"};
  }
  if (parent.empty()) return {};
  if (t_parent_depth >= kMaxDepth) return Error{"the parent chain loops at \"" + parent + "\""};
  ++t_parent_depth;
  auto loaded = Resources::Load<AudioMixerGroup>(parent);
  --t_parent_depth;
  if (!loaded.ok()) return Error{"parent: " + loaded.error().message};
  parentGroup = loaded.value();
  return {};
}

}  // namespace engine
