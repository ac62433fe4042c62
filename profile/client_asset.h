// Loading a client asset that a component cannot do without: on failure the
// error is logged under the component's tag and the code defaults stand in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace ts {

template <class T>
std::shared_ptr<T> LoadClientAsset(std::string_view path, std::string_view tag, const engine::Component* owner) {
  auto loaded = engine::Resources::Load<T>(path);
  if (loaded.ok()) return loaded.value();
  engine::Log::Error(std::string(tag) + " " + loaded.error().message + "; using the code defaults", owner);
  return std::make_shared<T>();
}

}  // namespace ts
