/*
 * Implements the parts of Component that need the Object or the World. Enabling and coroutines are
 * forwarded to World::current, and each method copes with there being none. A component may also
 * exist without an object, so object_ is tested before it is used.
 */
#include "platform/engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace engine {

Component::Component() : life_(std::make_shared<Liveness>()) {}

// Holders of the shared Liveness can still read this flag after the component's memory is gone.
Component::~Component() { life_->alive = false; }

const std::string& Component::name() const {
  // A static string, so the returned reference stays valid for a component without an object.
  static const std::string none;
  return object_ ? object_->name() : none;
}

std::string Component::TypeName() const {
  // typeid on the dereferenced pointer names the most derived class, since Component has virtual
  // methods.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // __cxa_demangle() allocates with malloc(); the text has been copied into name by now, and
  // free() accepts null.
  std::free(demangled);
  if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

void Component::SetEnabled(bool enabled) {
  if (detail::World::current) {
    detail::World::current->SetEnabled(*this, enabled);
  } else {
    // Without a World just the flag changes, and no hook is called.
    enabled_ = enabled;
  }
}

bool Component::IsActiveAndEnabled() const {
  return object_ && life_->alive && enabled_ && object_->activeInHierarchy();
}

namespace {

// The caller must have checked object_, as object() dereferences it. enabled_ is not asked, so a
// disabled component on an active object can host routines.
bool CanHost(const Component& c) {
  if (detail::World::current && c.liveness()->alive && c.object().activeInHierarchy()) return true;
  Log::Warning("[Engine] Coroutine couldn't be started because the object '" + c.name() + "' is inactive", &c);
  return false;
}

}  // namespace

Coroutine Component::StartCoroutine(Routine routine) {
  if (!object_ || !CanHost(*this)) return {};
  // World::current is non-null here, because CanHost() has just tested it.
  return detail::World::current->routines.Start(this, std::move(routine));
}

Coroutine Component::StartKept(std::function<Routine()> make) {
  if (!object_ || !CanHost(*this)) return {};
  return detail::World::current->routines.Start(this, std::move(make));
}

void Component::StopCoroutine(const Coroutine& handle) {
  if (detail::World::current) detail::World::current->routines.Stop(handle);
}

void Component::StopAllCoroutines() {
  if (detail::World::current) detail::World::current->routines.StopAll(this);
}

}  // namespace engine
