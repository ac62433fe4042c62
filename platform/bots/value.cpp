/*
 * Passes an authored key, type and value entry through a field visitor. The type is visited before
 * the value because it selects how the two raw words are unpacked, visited and packed again.
 */
#include "platform/bots/value.h"

namespace bots {

namespace {

constexpr sim::EnumName kValueTypeNames[] = {
    {"FP", 1}, {"Vector2", 2}, {"Int", 3}, {"Bool", 4}, {"Entity", 5},
};

}  // namespace

std::span<const sim::EnumName> EnumNames(ValueType) { return kValueTypeNames; }

void NamedValue::VisitFields(sim::FieldVisitor& v) {
  v.Field("key", name, {.nonEmpty = true});
  // Derived again on each visit, so the key follows the name just read.
  key = AIKey::FromName(name);
  v.Field("type", value.type);
  // The value's form follows the type, which the visitor has just read.
  switch (value.type) {
    case ValueType::FP: {
      sim::FP x = value.Get<sim::FP>({});
      v.Field("value", x);
      value = AIValue::Of(x);
      break;
    }
    case ValueType::Vector2: {
      sim::FPVector2 x = value.Get<sim::FPVector2>({});
      v.Field("value", x);
      value = AIValue::Of(x);
      break;
    }
    case ValueType::Int: {
      int32_t x = value.Get<int32_t>(0);
      v.Field("value", x);
      value = AIValue::Of(x);
      break;
    }
    case ValueType::Bool: {
      bool x = value.Get<bool>(false);
      v.Field("value", x);
      value = AIValue::Of(x);
      break;
    }
    // These two visit no value field and leave the raw words as they were.
    case ValueType::Entity:
    case ValueType::None:
      break;
  }
}

}  // namespace bots
