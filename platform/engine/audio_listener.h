// AudioListener: where the 3D part of every source is heard from. The first
// active and enabled listener is used; with none, the origin.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vector.h"

namespace engine {

class AudioListener : public Component {
 public:
  Vector3 position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
