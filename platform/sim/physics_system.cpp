#include "platform/sim/physics_system.h"

#include <algorithm>

#include "platform/sim/frame_dump.h"
#include "platform/sim/signals.h"
#include "platform/sim/stable_sort.h"
#include "platform/sim/system_list.h"
#include "platform/sim/tick_context.h"

namespace sim {
namespace {

// Both sets start with room for a few pairs and grow in the frame heap.
constexpr int32_t kInitialPairCapacity = 16;

// Walks two sorted sets at once: pairs only in `old` have ended, pairs only
// in `now` have begun, pairs in both go on.
template <class Now, class KeyOf, class Ended, class Begun, class Goes>
void Diff(const FrameList<ColliderPair2D>& old, const std::vector<Now>& now, KeyOf key, Ended ended, Begun begun,
          Goes goes) {
  int32_t i = 0;
  size_t j = 0;
  while (i < old.Count() || j < now.size()) {
    if (j == now.size() || (i < old.Count() && PairBefore(old[i], key(now[j])))) {
      ended(old[i++]);
    } else if (i == old.Count() || PairBefore(key(now[j]), old[i])) {
      begun(now[j++]);
    } else {
      goes(now[j++]);
      ++i;
    }
  }
}

template <class T, class KeyOf>
void Store(FrameList<ColliderPair2D> list, const std::vector<T>& pairs, KeyOf key) {
  list.Clear();
  list.Reserve(static_cast<int32_t>(pairs.size()));
  for (const T& p : pairs) list.Add(key(p));
}

ColliderPair2D PairOf(const ColliderView2D& owner, const ColliderView2D& other) {
  ColliderPair2D p;
  p.owner = owner.entity;
  p.other = other.entity;
  p.otherStatic = other.staticIndex;
  return p;
}

}  // namespace

bool PairBefore(const ColliderPair2D& a, const ColliderPair2D& b) {
  if (a.owner != b.owner) return a.owner < b.owner;
  const bool aMap = a.otherStatic >= 0, bMap = b.otherStatic >= 0;
  if (aMap != bMap) return bMap;
  if (aMap) return a.otherStatic < b.otherStatic;
  return a.other < b.other;
}

namespace {

void AppendPairs(std::string& out, const Frame& f, const char* name, FrameListRef<ColliderPair2D> ref) {
  out += ' ';
  out += name;
  out += "=[";
  if (ref.IsAllocated()) {
    const char* sep = "";
    for (const ColliderPair2D& p : f.List(ref)) {
      out += sep;
      AppendValue(out, p.owner);
      out += '>';
      if (p.otherStatic >= 0) {
        out += "map";
        AppendValue(out, p.otherStatic);
      } else {
        AppendValue(out, p.other);
      }
      sep = " ";
    }
  }
  out += ']';
}

}  // namespace

ComponentOptions PhysicsStateOptions() {
  ComponentOptions o;
  o.singleton = true;
  o.onRemoved = [](Frame& f, EntityRef, void* c) {
    auto* s = static_cast<PhysicsState2D*>(c);
    f.FreeList(s->triggers);
    f.FreeList(s->contacts);
  };
  o.dump = [](const Frame& f, const void* c, std::string& out) {
    const auto* s = static_cast<const PhysicsState2D*>(c);
    AppendPairs(out, f, "triggers", s->triggers);
    AppendPairs(out, f, "contacts", s->contacts);
  };
  return o;
}

PhysicsState2D& PhysicsStateOf(Frame& f) {
  if (PhysicsState2D* s = f.TryGetSingleton<PhysicsState2D>()) return *s;
  const EntityRef e = f.Create();
  PhysicsState2D* s = f.Add<PhysicsState2D>(e);
  s->triggers = f.AllocateList<ColliderPair2D>(kInitialPairCapacity);
  s->contacts = f.AllocateList<ColliderPair2D>(kInitialPairCapacity);
  return *s;
}

Physics2D Physics2D::Of(const Frame& f) {
  const PhysicsSystem2D* physics = SystemsOf(f).Find<PhysicsSystem2D>();
  if (physics == nullptr) return Physics2D(f, std::span<const StaticCollider2D>{});
  return Physics2D(f, physics->Map());
}

PhysicsSystem2D::PhysicsSystem2D(std::vector<StaticCollider2D> mapColliders)
    : System("PhysicsSystem2D"), mapColliders_(std::move(mapColliders)) {
  // The map never moves: its bounds and placed shapes are worked out once.
  mapPlaced_.reserve(mapColliders_.size());
  for (StaticCollider2D& s : mapColliders_) {
    s.reach = BoundingRadius(s.shape);
    mapPlaced_.push_back(PlacedShape2D::At(s.shape, s.position, s.rotation));
  }
  // Views name their tag by a view into the collider: made once all are in place.
  for (size_t i = 0; i < mapColliders_.size(); ++i) {
    const StaticCollider2D& s = mapColliders_[i];
    mapViews_.push_back(MapColliderView(s, i, s.reach.raw > 0 ? s.reach : BoundingRadius(s.shape)));
  }
  mapGrid_ = MapGrid2D(mapColliders_);
}

void PhysicsSystem2D::Init(Frame& f) {
  PhysicsStateOf(f);
  // The scratch lists get room for the most the frame can hold, so that a
  // step meeting more pairs than any before it still allocates nothing.
  const size_t entities = static_cast<size_t>(f.Layout().Store(ComponentIdOf<PhysicsCollider2D>()).capacity);
  const size_t map = mapColliders_.size();
  const size_t entityPairs = entities * (entities - (entities > 0 ? 1 : 0)) / 2;
  colliders_.reserve(entities);
  placed_.reserve(entities);
  boxReach_.assign(static_cast<size_t>(f.Layout().Config().entityCapacity), BoxReach{});
  // A pair with a trigger on each side counts in both colliders' sets; the
  // map's colliders are never triggers.
  for (std::vector<ColliderPair2D>* list : {&triggers_, &exits_, &enters_, &stays_}) list->reserve(2 * entityPairs);
  contacts_.reserve(entityPairs + entities * map);
  begins_.reserve(entityPairs + entities * map);
}

FP PhysicsSystem2D::ReachOf(int32_t index, const Shape2D& shape) {
  if (shape.type != ColliderShape::Box || index < 0 || static_cast<size_t>(index) >= boxReach_.size())
    return BoundingRadius(shape);
  BoxReach& known = boxReach_[static_cast<size_t>(index)];
  if (!known.known || known.halfExtents != shape.halfExtents) known = {shape.halfExtents, BoundingRadius(shape), true};
  return known.reach;
}

void PhysicsSystem2D::FindPairs(const Frame& f) {
  colliders_.clear();
  placed_.clear();
  triggers_.clear();
  contacts_.clear();
  // The entities' colliders; the map's come from the grid, pair by pair.
  const MapColliders2D none{};
  ForEachCollider(
      f, none, [&](EntityRef e, const Shape2D& shape) { return ReachOf(e.index, shape); },
      [&](const ColliderView2D& c) {
        colliders_.push_back(c);
        placed_.push_back(c.Placed());
      });

  // Most pairs are far apart: the cheap tests come first, in the loops.
  const auto near = [](const ColliderView2D& a, const ColliderView2D& b) {
    return a.span.Meets(b.span) && BoundsMeet(a.position, a.reach, b.position, b.reach);
  };
  const auto test = [&](const ColliderView2D& a, const PlacedShape2D& placedA, const ColliderView2D& b,
                        const PlacedShape2D& placedB) {
    Contact2D contact;
    if (!Overlap(placedA, placedB, contact)) return;
    if (a.isTrigger || b.isTrigger) {
      if (a.isTrigger) triggers_.push_back(PairOf(a, b));
      if (b.isTrigger) triggers_.push_back(PairOf(b, a));
    } else {
      // The middle of the overlap: the normal points from b into a.
      contacts_.push_back({PairOf(a, b), contact.point - contact.normal * (contact.penetration * fp::Half),
                           a.kind == ColliderKind::Static, b.kind == ColliderKind::Static});
    }
  };
  // Each entity collider with those after it, then with the map's near it;
  // map colliders are static, and two static colliders never pair.
  const MapColliders2D map = Map();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    const ColliderView2D& a = colliders_[i];
    const bool staticA = a.kind == ColliderKind::Static;
    for (size_t j = i + 1; j < colliders_.size(); ++j) {
      const ColliderView2D& b = colliders_[j];
      if ((staticA && b.kind == ColliderKind::Static) || !near(a, b)) continue;
      test(a, placed_[i], b, placed_[j]);
    }
    if (staticA) continue;
    map.ForEachIn(MapQueryBox::Around(a.position, a.position, a.reach), [&](size_t m) {
      if (near(a, mapViews_[m])) test(a, placed_[i], mapViews_[m], mapPlaced_[m]);
    });
  }
  // Found in collider order, so nearly sorted already.
  StableSort(triggers_.begin(), triggers_.end(), PairBefore);
  StableSort(contacts_.begin(), contacts_.end(),
             [](const Contact& x, const Contact& y) { return PairBefore(x.pair, y.pair); });
}

void PhysicsSystem2D::Update(Frame& f) {
  FindPairs(f);
  PhysicsState2D& state = PhysicsStateOf(f);

  exits_.clear();
  enters_.clear();
  stays_.clear();
  begins_.clear();
  const FrameList<ColliderPair2D> oldTriggers = f.List(state.triggers);
  Diff(
      oldTriggers, triggers_, [](const ColliderPair2D& p) { return p; },
      [&](const ColliderPair2D& p) { exits_.push_back(p); }, [&](const ColliderPair2D& p) { enters_.push_back(p); },
      [&](const ColliderPair2D& p) { stays_.push_back(p); });
  const FrameList<ColliderPair2D> oldContacts = f.List(state.contacts);
  Diff(
      oldContacts, contacts_, [](const Contact& c) { return c.pair; }, [](const ColliderPair2D&) {},
      [&](const Contact& c) { begins_.push_back(c); }, [](const Contact&) {});

  // The new sets go into the frame before any handler runs.
  Store(oldTriggers, triggers_, [](const ColliderPair2D& p) { return p; });
  Store(oldContacts, contacts_, [](const Contact& c) { return c.pair; });

  auto info = [](const ColliderPair2D& p) { return TriggerInfo2D{p.owner, p.other, p.otherStatic}; };
  for (const ColliderPair2D& p : exits_) Raise(f, &ISignalOnTriggerExit2D::OnTriggerExit2D, info(p));
  for (const ColliderPair2D& p : enters_) Raise(f, &ISignalOnTriggerEnter2D::OnTriggerEnter2D, info(p));
  for (const ColliderPair2D& p : stays_) Raise(f, &ISignalOnTriggerStay2D::OnTriggerStay2D, info(p));

  for (const Contact& c : begins_) {
    const ColliderPair2D& p = c.pair;
    Raise(f, &ISignalOnCollisionEnter2D::OnCollisionEnter2D,
          CollisionInfo2D{p.owner, p.other, c.otherStatic, p.otherStatic, c.point});
    if (p.otherStatic < 0)
      Raise(f, &ISignalOnCollisionEnter2D::OnCollisionEnter2D,
            CollisionInfo2D{p.other, p.owner, c.ownerStatic, -1, c.point});
  }
}

}  // namespace sim
