// What a prototype takes from its component's (or record's) field list
// (`C::Fields<P>`, state/field_list.h): VisitListedFields hands content each
// authored field in its form, MaterializeListedFields turns each into the
// component's value, VisitListedMapEntityIds names the map entity ids among
// them. A prototype's own code is left with its rules and its special cases.
//
// The form of a field follows from the component's type (prototype_forms.h):
// an EntityRef is a MapEntityId, a fixed array or a heap list a std::vector,
// a dictionary a vector of entries, a Bool32 a bool, an enumeration its
// wrapper, a short text a string, a nested record its record prototype.
// Those forms bring their rules (a fixed array's length, an id's range, a
// text's capacity); RuleFor gives a field other rules in their place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/sim/asset_fields.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/button.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/frame.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/short_text.h"
#include "simulation/map/prototype_forms.h"
#include "simulation/state/bool32.h"
#include "simulation/state/field_list.h"

namespace ts {

// The content rules of one prototype field, as v.Field takes them after the
// name (a list's rule, then its elements').
template <class P, class T, class... R>
struct FieldRule {
  using Member = T P::*;
  Member member;
  std::tuple<R...> rules;
};
template <class P, class T, class... R>
constexpr FieldRule<P, T, R...> RuleFor(T P::*member, R... rules) {
  return {member, {rules...}};
}

namespace detail {

template <class T>
struct FixedArrayOf : std::false_type {};
template <class T, int32_t N>
struct FixedArrayOf<sim::FixedArray<T, N>> : std::true_type {
  using Element = T;
  static constexpr uint32_t kLength = N;
};

template <class T>
struct HeapListOf : std::false_type {
  using Element = void;
};
template <class T>
struct HeapListOf<sim::FrameListRef<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct ShortTextOf : std::false_type {};
template <int N>
struct ShortTextOf<sim::ShortText<N>> : std::true_type {};

template <class T>
struct DictionaryOf : std::false_type {};
template <class K, class V>
struct DictionaryOf<sim::FrameDictionaryRef<K, V>> : std::true_type {
  using Key = K;
  using Value = V;
};

// A record with a field list of its own.
template <class T>
concept Listed = requires { T::template Fields<T>([](const char*, auto, auto) {}); };

// Visits `form` with the rules its component type `T` implies.
template <class T, class Form>
void VisitImplied(sim::FieldVisitor& v, const char* name, Form& form) {
  if constexpr (std::is_same_v<T, sim::EntityRef>) {
    v.Field(name, form, kMapEntityIdRule);
  } else if constexpr (FixedArrayOf<T>::value) {
    if constexpr (std::is_same_v<typename FixedArrayOf<T>::Element, sim::EntityRef>)
      v.Field(name, form, FixedLength(FixedArrayOf<T>::kLength), kMapEntityIdRule);
    else
      v.Field(name, form, FixedLength(FixedArrayOf<T>::kLength));
  } else if constexpr (HeapListOf<T>::value && std::is_same_v<typename HeapListOf<T>::Element, sim::EntityRef>) {
    v.Field(name, form, sim::ListRule{}, kMapEntityIdRule);
  } else if constexpr (ShortTextOf<T>::value) {
    v.Field(name, form, sim::TextRule{.maxBytes = T::Capacity()});
  } else {
    VisitField(v, name, form);
  }
}

// Calls `f(name, componentMember, formMember)` for every authored field, in
// the order P declares them: content is read, checked and digested in that
// order, which the component's layout order need not be.
template <class C, class P, class F>
void ForEachAuthoredField(const P& p, F&& f) {
  std::vector<std::pair<std::ptrdiff_t, int>> order;
  int index = 0;
  C::template Fields<P>([&](const char*, auto, auto form) {
    if constexpr (!std::is_same_v<decltype(form), MatchOnly>) {
      order.emplace_back(reinterpret_cast<const char*>(&(p.*form)) - reinterpret_cast<const char*>(&p), index);
    }
    ++index;
  });
  std::stable_sort(order.begin(), order.end());
  for (const auto& entry : order) {
    int at = 0;
    C::template Fields<P>([&](const char* name, auto member, auto form) {
      if constexpr (!std::is_same_v<decltype(form), MatchOnly>) {
        if (at == entry.second) f(name, member, form);
      }
      ++at;
    });
  }
}

// Fills `to` (zeroed) from its form.
template <class T, class Form>
void Fill(sim::Frame& f, sim::MaterializeContext& ctx, T& to, const Form& from);

template <class T, class Form>
T Filled(sim::Frame& f, sim::MaterializeContext& ctx, const Form& from) {
  T value = {};
  Fill(f, ctx, value, from);
  return value;
}

template <class T, class Form>
void Fill(sim::Frame& f, sim::MaterializeContext& ctx, T& to, const Form& from) {
  if constexpr (std::is_same_v<T, sim::EntityRef>) {
    to = ctx.MapEntity(from);
  } else if constexpr (std::is_same_v<T, sim::Button>) {
    to = from.Materialize();
  } else if constexpr (std::is_same_v<Form, sim::EntityPrototypeRef>) {
    to = from.Asset();
  } else if constexpr (ShortTextOf<T>::value) {
    to.Set(from);
  } else if constexpr (FixedArrayOf<T>::value) {
    using E = typename FixedArrayOf<T>::Element;
    CopyFixed(to, from, [&](const auto& element) { return Filled<E>(f, ctx, element); });
  } else if constexpr (HeapListOf<T>::value) {
    using E = typename HeapListOf<T>::Element;
    ctx.ReplaceList(f, to, static_cast<int32_t>(from.size()));
    for (const auto& element : from) f.List(to).Add(Filled<E>(f, ctx, element));
  } else if constexpr (DictionaryOf<T>::value) {
    using K = typename DictionaryOf<T>::Key;
    using V = typename DictionaryOf<T>::Value;
    ctx.ReplaceDictionary(f, to, static_cast<int32_t>(from.size()));
    for (const auto& entry : from) f.Dictionary(to).Set(static_cast<K>(entry.Key), Filled<V>(f, ctx, entry.Value));
  } else if constexpr (requires { from.Materialize(f, to, ctx); }) {
    from.Materialize(f, to, ctx);
  } else {
    static_assert(std::is_same_v<T, Form> || std::is_same_v<T, Bool32> || std::is_enum_v<T>,
                  "a form the field list cannot turn into its component's type");
    to = from;
  }
}

}  // namespace detail

// The prototype's VisitFields: every authored field of C in its form, with
// `rules` in place of the implied ones for the fields they name.
template <class C, class P, class... Rules>
void VisitListedFields(P& p, sim::FieldVisitor& v, const Rules&... rules) {
  detail::ForEachAuthoredField<C>(std::as_const(p), [&](const char* name, auto member, auto form) {
    using T = std::remove_cvref_t<decltype(std::declval<C&>().*member)>;
    using Form = decltype(form);
    auto& field = p.*form;
    bool ruled = false;
    [[maybe_unused]] auto apply = [&](const auto& rule) {
      if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(rule)>::Member, Form>) {
        if (rule.member == form) {
          std::apply([&](const auto&... r) { VisitField(v, name, field, r...); }, rule.rules);
          ruled = true;
        }
      }
    };
    (apply(rules), ...);
    if (!ruled) detail::VisitImplied<T>(v, name, field);
  });
}

// The prototype's Materialize: every authored field into the zeroed
// component (or record), in the list's order.
template <class C, class P>
void MaterializeListedFields(const P& p, sim::Frame& f, C& c, sim::MaterializeContext& ctx) {
  C::template Fields<P>([&](const char*, auto member, auto form) {
    if constexpr (!std::is_same_v<decltype(form), MatchOnly>) detail::Fill(f, ctx, c.*member, p.*form);
  });
}

// `visit(field, id)` for every map entity id among the authored fields,
// nested records included; `at` is the record's own path ("" for a
// component).
template <class C, class P>
void VisitListedMapEntityIds(const P& p, const std::string& at, const MapEntityLinks::Visit& visit) {
  detail::ForEachAuthoredField<C>(p, [&](const char* name, auto member, auto form) {
    using T = std::remove_cvref_t<decltype(std::declval<C&>().*member)>;
    const std::string path = at.empty() ? std::string(name) : at + "." + name;
    const auto& field = p.*form;
    if constexpr (std::is_same_v<T, sim::EntityRef>) {
      visit(path, field);
    } else if constexpr (detail::FixedArrayOf<T>::value || detail::HeapListOf<T>::value) {
      using E = typename std::conditional_t<detail::FixedArrayOf<T>::value, detail::FixedArrayOf<T>,
                                            detail::HeapListOf<T>>::Element;
      for (size_t i = 0; i < field.size(); ++i) {
        const std::string element = path + "[" + std::to_string(i) + "]";
        if constexpr (std::is_same_v<E, sim::EntityRef>) {
          visit(element, field[i]);
        } else if constexpr (detail::Listed<E>) {
          VisitListedMapEntityIds<E>(field[i], element, visit);
        }
      }
    } else if constexpr (detail::Listed<T>) {
      VisitListedMapEntityIds<T>(field, path, visit);
    }
  });
}

}  // namespace ts
