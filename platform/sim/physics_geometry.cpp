#include "platform/sim/physics_geometry.h"

#include <utility>

#include "platform/sim/fp_math.h"

namespace sim {
namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Centres and translations stay below 2^30 raw, so differences stay below
// 2^31 and every product of the quadratics below stays under 2^127.
constexpr int64_t kMaxRaw = kMaxPhysicsCoordinate.raw;

bool InRange(FP v) { return v.raw > -kMaxRaw && v.raw < kMaxRaw; }
bool InRange(FPVector2 v) { return InRange(v.x) && InRange(v.y); }

// Exact products of raw values, in 2^-32 units.
i128 RawDot(FPVector2 a, FPVector2 b) {
  return static_cast<i128>(a.x.raw) * b.x.raw + static_cast<i128>(a.y.raw) * b.y.raw;
}
i128 RawSquare(FP a) { return static_cast<i128>(a.raw) * a.raw; }
// The floor of the square root of a squared raw length: a length in raw units.
FP RootOfRawSquare(i128 sq) { return FP::FromRaw(static_cast<int64_t>(detail::Isqrt(static_cast<u128>(sq)))); }

constexpr FPVector2 kRight{fp::One, fp::Zero};

FP SignOrPlus(FP v) { return v.raw < 0 ? -fp::One : fp::One; }

// The normal of a segment that starts inside a collider: against its
// direction, or away from the collider's centre when it has none.
FPVector2 Against(FPVector2 translation, FPVector2 origin, FPVector2 center) {
  if (translation != FPVector2{}) return -Normalized(translation);
  FPVector2 d = origin - center;
  return d == FPVector2{} ? kRight : Normalized(d);
}

FPVector2 ToLocal(const PlacedShape2D& s, FPVector2 p) {
  FPVector2 d = p - s.center;
  return {Dot(d, s.axisX), Dot(d, s.axisY)};
}
FPVector2 DirectionToLocal(const PlacedShape2D& s, FPVector2 v) { return {Dot(v, s.axisX), Dot(v, s.axisY)}; }
FPVector2 DirectionToWorld(const PlacedShape2D& s, FPVector2 l) { return s.axisX * l.x + s.axisY * l.y; }
FPVector2 ToWorld(const PlacedShape2D& s, FPVector2 l) { return s.center + DirectionToWorld(s, l); }

// ---- Overlaps

bool CircleCircle(const PlacedShape2D& a, const PlacedShape2D& b, Contact2D& out) {
  FPVector2 d = a.center - b.center;
  FP reach = a.shape.radius + b.shape.radius;
  i128 sq = RawDot(d, d);
  if (sq > RawSquare(reach)) return false;
  // Coincident centres separate along +x: any fixed choice keeps devices equal.
  FPVector2 n = sq == 0 ? kRight : Normalized(d);
  out = {b.center + n * b.shape.radius, n, reach - RootOfRawSquare(sq)};
  return true;
}

// A circle against a box. `normal` points out of the box towards the circle,
// `boxPoint` is the box's surface point nearest the circle's centre (when the
// centre is inside: on the face it leaves by soonest).
struct BoxCircleContact {
  FPVector2 normal;
  FPVector2 boxPoint;
  FP depth;
};

bool BoxCircle(const PlacedShape2D& box, FPVector2 center, FP radius, BoxCircleContact& out) {
  const FPVector2 h = box.shape.halfExtents;
  const FPVector2 l = ToLocal(box, center);
  const FPVector2 k{fp::Clamp(l.x, -h.x, h.x), fp::Clamp(l.y, -h.y, h.y)};
  FPVector2 nl, kl;
  FP depth;
  if (k != l) {
    FPVector2 d = l - k;
    i128 sq = RawDot(d, d);
    if (sq > RawSquare(radius)) return false;
    nl = Normalized(d);
    kl = k;
    depth = radius - RootOfRawSquare(sq);
  } else {
    // Inside: leave through the nearer face, x on a tie.
    FP ex = h.x - fp::Abs(l.x);
    FP ey = h.y - fp::Abs(l.y);
    if (ex <= ey) {
      nl = {SignOrPlus(l.x), fp::Zero};
      kl = {h.x * nl.x, l.y};
      depth = radius + ex;
    } else {
      nl = {fp::Zero, SignOrPlus(l.y)};
      kl = {l.x, h.y * nl.y};
      depth = radius + ey;
    }
  }
  out = {DirectionToWorld(box, nl), ToWorld(box, kl), depth};
  return true;
}

// Half the box's width along unit axis u. Its own axes give the half extents
// exactly; the table's unit vectors are a raw unit or so short of 1.
FP ProjectedRadius(const PlacedShape2D& box, int ownAxis, FPVector2 u) {
  const FPVector2 h = box.shape.halfExtents;
  if (ownAxis == 0) return h.x;
  if (ownAxis == 1) return h.y;
  return h.x * fp::Abs(Dot(u, box.axisX)) + h.y * fp::Abs(Dot(u, box.axisY));
}

// Keeps the part of segment (p, q) whose signed distances dp, dq are >= 0.
bool ClipSegment(FPVector2& p, FP& dp, FPVector2& q, FP& dq) {
  if (dp.raw < 0 && dq.raw < 0) return false;
  if (dp.raw < 0) {
    p = p + (q - p) * (dp / (dp - dq));
    dp = fp::Zero;
  } else if (dq.raw < 0) {
    q = q + (p - q) * (dq / (dq - dp));
    dq = fp::Zero;
  }
  return true;
}

// Separating axes over both boxes' axes, the collider's first so that a tie
// puts the reference face on the collider. The contact point comes from
// clipping the other box's incident edge to the reference face.
bool BoxBox(const PlacedShape2D& a, const PlacedShape2D& b, Contact2D& out) {
  const FPVector2 axes[4] = {b.axisX, b.axisY, a.axisX, a.axisY};
  const FPVector2 d = a.center - b.center;
  FP best = fp::MaxValue;
  int bestAxis = 0;
  FP bestSide;
  for (int i = 0; i < 4; ++i) {
    const FPVector2 u = axes[i];
    FP ra = ProjectedRadius(a, i >= 2 ? i - 2 : -1, u);
    FP rb = ProjectedRadius(b, i < 2 ? i : -1, u);
    FP s = Dot(d, u);
    FP overlap = ra + rb - fp::Abs(s);
    if (overlap.raw < 0) return false;
    if (overlap < best) {
      best = overlap;
      bestAxis = i;
      bestSide = s;
    }
  }
  const FPVector2 n = axes[bestAxis] * SignOrPlus(bestSide);  // from b towards a

  const bool referenceIsCollider = bestAxis < 2;
  const PlacedShape2D& ref = referenceIsCollider ? b : a;
  const PlacedShape2D& inc = referenceIsCollider ? a : b;
  const FPVector2 refNormal = referenceIsCollider ? n : -n;  // out of the reference face
  const bool refAlongX = bestAxis % 2 == 0;
  const FP refDepth = refAlongX ? ref.shape.halfExtents.x : ref.shape.halfExtents.y;
  const FPVector2 tangent = refAlongX ? ref.axisY : ref.axisX;
  const FP tangentExtent = refAlongX ? ref.shape.halfExtents.y : ref.shape.halfExtents.x;

  // The incident face: the one of `inc` most against the reference normal.
  FP dx = Dot(inc.axisX, refNormal);
  FP dy = Dot(inc.axisY, refNormal);
  FPVector2 faceNormal, edge;
  FP faceDepth, edgeExtent;
  if (fp::Abs(dx) >= fp::Abs(dy)) {
    faceNormal = inc.axisX * -SignOrPlus(dx);
    faceDepth = inc.shape.halfExtents.x;
    edge = inc.axisY;
    edgeExtent = inc.shape.halfExtents.y;
  } else {
    faceNormal = inc.axisY * -SignOrPlus(dy);
    faceDepth = inc.shape.halfExtents.y;
    edge = inc.axisX;
    edgeExtent = inc.shape.halfExtents.x;
  }
  const FPVector2 faceCenter = inc.center + faceNormal * faceDepth;
  FPVector2 p = faceCenter - edge * edgeExtent;
  FPVector2 q = faceCenter + edge * edgeExtent;

  // Clip to the reference face's sides.
  FP tp = Dot(p - ref.center, tangent);
  FP tq = Dot(q - ref.center, tangent);
  FP dp = tp + tangentExtent, dq = tq + tangentExtent;
  if (ClipSegment(p, dp, q, dq)) {
    dp = tangentExtent - Dot(p - ref.center, tangent);
    dq = tangentExtent - Dot(q - ref.center, tangent);
    ClipSegment(p, dp, q, dq);
  }

  // Keep the points below the reference face. On the collider's face they
  // are projected onto it; an incident edge of the collider is its surface.
  FP sp = Dot(p - ref.center, refNormal) - refDepth;
  FP sq = Dot(q - ref.center, refNormal) - refDepth;
  if (referenceIsCollider) {
    p = p - refNormal * sp;
    q = q - refNormal * sq;
  }
  FPVector2 point;
  if (sp.raw <= 0 && sq.raw <= 0) {
    point = (p + q) * fp::Half;
  } else {
    point = sp <= sq ? p : q;
  }
  out = {point, n, best};
  return true;
}

// ---- Casts

enum class CastResult { Miss, Hit, Inside };

// The ray o + f t, 0 <= f <= 1, against the circle (c, reach). Inside means
// the origin is strictly inside; from the boundary only an inward ray hits.
CastResult RayCircle(FPVector2 o, FPVector2 t, FPVector2 c, FP reach, FP& fraction) {
  const FPVector2 m = o - c;
  const i128 cc = RawDot(m, m) - RawSquare(reach);
  if (cc < 0) return CastResult::Inside;
  const i128 b = RawDot(m, t);
  if (b >= 0) return CastResult::Miss;
  const i128 a = RawDot(t, t);
  const i128 disc = b * b - a * cc;
  if (disc < 0) return CastResult::Miss;
  const i128 num = -b - static_cast<i128>(detail::Isqrt(static_cast<u128>(disc)));
  if (num > a) return CastResult::Miss;
  fraction = FP::FromRaw(static_cast<int64_t>((num << FP::kFractionBits) / a));
  return CastResult::Hit;
}

// The ray o + f t, 0 <= f <= 1, against the axis-aligned box of half extents
// e at the origin, entered through a face: `normal` is that face's. A ray
// starting inside (or leaving from the boundary) misses.
bool RayBox(FPVector2 o, FPVector2 t, FPVector2 e, FP& fraction, FPVector2& normal) {
  FP entry = fp::MinValue;
  FP exit = fp::MaxValue;
  const FP origin[2] = {o.x, o.y};
  const FP dir[2] = {t.x, t.y};
  const FP half[2] = {e.x, e.y};
  int entryAxis = -1;
  FP entrySign;
  for (int i = 0; i < 2; ++i) {
    if (dir[i].raw == 0) {
      if (origin[i] < -half[i] || origin[i] > half[i]) return false;
      continue;
    }
    FP near = (-half[i] - origin[i]) / dir[i];
    FP far = (half[i] - origin[i]) / dir[i];
    FP sign = -fp::One;  // entering the low face, whose normal is -axis
    if (dir[i].raw < 0) {
      std::swap(near, far);
      sign = fp::One;
    }
    if (near > entry) {
      entry = near;
      entryAxis = i;
      entrySign = sign;
    }
    exit = fp::Min(exit, far);
  }
  if (entryAxis < 0 || entry > exit || entry.raw < 0 || entry > fp::One) return false;
  fraction = entry;
  normal = entryAxis == 0 ? FPVector2{entrySign, fp::Zero} : FPVector2{fp::Zero, entrySign};
  return true;
}

bool CastCircleVsCircle(FPVector2 o, FP radius, FPVector2 t, const PlacedShape2D& c, CastContact2D& hit) {
  const FP rc = c.shape.radius;
  FP f;
  switch (RayCircle(o, t, c.center, radius + rc, f)) {
    case CastResult::Miss:
      return false;
    case CastResult::Inside: {
      if (radius.raw == 0) {
        hit = {fp::Zero, o, Against(t, o, c.center)};
        return true;
      }
      FPVector2 d = o - c.center;
      FPVector2 n = d == FPVector2{} ? kRight : Normalized(d);
      hit = {fp::Zero, c.center + n * rc, n};
      return true;
    }
    case CastResult::Hit:
      break;
  }
  FPVector2 at = o + t * f;
  FPVector2 n = Normalized(at - c.center);
  if (n == FPVector2{}) n = -Normalized(t);
  hit = {f, c.center + n * rc, n};
  return true;
}

// A circle against a box is a point against the box grown by the radius: two
// boxes stretched along x and along y, and a circle at each corner. The first
// of them the ray enters is where the circle meets the box.
bool CastCircleVsBox(FPVector2 o, FP radius, FPVector2 t, const PlacedShape2D& box, CastContact2D& hit) {
  BoxCircleContact start;
  if (BoxCircle(box, o, radius, start) && start.depth.raw > 0) {
    hit = radius.raw == 0 ? CastContact2D{fp::Zero, o, Against(t, o, box.center)}
                          : CastContact2D{fp::Zero, start.boxPoint, start.normal};
    return true;
  }
  const FPVector2 h = box.shape.halfExtents;
  const FPVector2 ol = ToLocal(box, o);
  const FPVector2 tl = DirectionToLocal(box, t);

  bool found = false;
  FP best = fp::MaxValue;
  FPVector2 bestNormal, bestPoint;
  FP f;
  FPVector2 n;
  const FPVector2 grown[2] = {{h.x + radius, h.y}, {h.x, h.y + radius}};
  for (const FPVector2& e : grown) {
    if (RayBox(ol, tl, e, f, n) && f < best) {
      FPVector2 at = ol + tl * f;
      best = f;
      bestNormal = n;
      bestPoint = n.x.raw != 0 ? FPVector2{h.x * n.x, at.y} : FPVector2{at.x, h.y * n.y};
      found = true;
    }
  }
  if (radius.raw > 0) {
    const FPVector2 corners[4] = {{h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}, {h.x, -h.y}};
    for (const FPVector2& k : corners) {
      if (RayCircle(ol, tl, k, radius, f) == CastResult::Hit && f < best) {
        FPVector2 dn = Normalized(ol + tl * f - k);
        best = f;
        bestNormal = dn == FPVector2{} ? -Normalized(tl) : dn;
        bestPoint = k;
        found = true;
      }
    }
  }
  if (!found) return false;
  hit = {best, ToWorld(box, bestPoint), DirectionToWorld(box, bestNormal)};
  return true;
}

}  // namespace

PlacedShape2D PlacedShape2D::At(const Shape2D& shape, FPVector2 center, FP rotation) {
  PlacedShape2D p{shape, center};
  // A circle turns into itself: only a box needs its axes from the table.
  if (rotation.raw != 0 && shape.type == ColliderShape::Box) {
    const FP c = FPMath::Cos(rotation);
    const FP s = FPMath::Sin(rotation);
    p.axisX = {c, s};
    p.axisY = {-s, c};
  }
  return p;
}

bool Overlap(const PlacedShape2D& shape, const PlacedShape2D& collider, Contact2D& contact) {
  if (!InRange(shape.center) || !InRange(collider.center)) return false;
  const bool shapeIsBox = shape.shape.type == ColliderShape::Box;
  const bool colliderIsBox = collider.shape.type == ColliderShape::Box;
  if (!shapeIsBox && !colliderIsBox) return CircleCircle(shape, collider, contact);
  if (shapeIsBox && colliderIsBox) return BoxBox(shape, collider, contact);
  BoxCircleContact c;
  if (colliderIsBox) {
    if (!BoxCircle(collider, shape.center, shape.shape.radius, c)) return false;
    contact = {c.boxPoint, c.normal, c.depth};
  } else {
    // The normal found points out of the shape towards the collider.
    if (!BoxCircle(shape, collider.center, collider.shape.radius, c)) return false;
    contact = {collider.center - c.normal * collider.shape.radius, -c.normal, c.depth};
  }
  return true;
}

bool CastCircle(FPVector2 origin, FP radius, FPVector2 translation, const PlacedShape2D& collider,
                CastContact2D& hit) {
  if (!InRange(origin) || !InRange(translation) || !InRange(collider.center)) return false;
  if (collider.shape.type == ColliderShape::Box) return CastCircleVsBox(origin, radius, translation, collider, hit);
  return CastCircleVsCircle(origin, radius, translation, collider, hit);
}

bool CastSegment(FPVector2 origin, FPVector2 translation, const PlacedShape2D& collider, CastContact2D& hit) {
  return CastCircle(origin, fp::Zero, translation, collider, hit);
}

}  // namespace sim
