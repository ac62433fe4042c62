/*
 * Gives a new registry the platform's types and supplies the plain functions behind the Register
 * template: two that refuse a registration by throwing SimError, and the hex text used for a type
 * without a dump of its own.
 */
#include "platform/sim/component.h"

#include <bit>
#include <string>

#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_pairs.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/transform.h"

namespace sim {

int ComponentMask::Lowest() const {
  // Words are searched upwards, so the first nonzero one holds the lowest index: words {0, 8} give
  // 1 * 64 + 3 = 67.
  for (int i = 0; i < kMaxComponentTypes / 64; ++i)
    if (words[i] != 0) return i * 64 + std::countr_zero(words[i]);
  return -1;
}

ComponentRegistry::ComponentRegistry() {
  // The order of these calls fixes the indices 0 to 3.
  Register<Transform2D>("Transform2D");
  Register<Transform2DVertical>("Transform2DVertical");
  Register<PhysicsCollider2D>("PhysicsCollider2D");
  Register<PhysicsState2D>("PhysicsState2D", PhysicsStateOptions());
}

namespace detail {

void AppendHex(std::string& out, const void* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* b = static_cast<const uint8_t*>(data);
  out += ' ';
  // Bytes go out in memory order, high half first: 0x2f gives "2f".
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[b[i] >> 4];
    out += kDigits[b[i] & 15];
  }
}

void ThrowRegistrationError(const char* name, ComponentTypeId had, ComponentTypeId wanted) {
  throw SimError(std::string("component registry: ") + name + " has type index " + std::to_string(had) +
                 " and cannot be registered at " + std::to_string(wanted));
}

void ThrowTooManyTypes(const char* name) {
  throw SimError(std::string("component registry: no room for ") + name + " (at most " +
                 std::to_string(kMaxComponentTypes) + " types)");
}

}  // namespace detail
}  // namespace sim
