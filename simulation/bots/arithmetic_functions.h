// Function nodes for composing values in a graph: fixed-point and vector
// arithmetic, and random ranges. Every parameter is typed and has no default:
// the graph must set each one.
//   {"$type": "DivideFP", "Value0": {"source": "Function", "function": "bots/fn/distance"},
//    "Value1": {"source": "Config", "key": "Reach", "default": 5}}
//   {"$type": "GetRandomRange", "min": {"value": 1}, "max": {"value": 3}}
// Division by 0 gives 0 (a zero vector for DivideVector2). The random ranges
// draw once from the frame's generator, both ends included; min > max gives
// min and still draws once.
#pragma once

#include <cstdint>

#include "platform/sim/fp_vector.h"
#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Op(Value0, Value1), both resolved in that order.
template <class R, class A, class B, R (*Op)(A, B)>
class BinaryFunction : public GameFunction<R> {
 public:
  RequiredParam<A> Value0;
  RequiredParam<B> Value1;

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("Value0", Value0);
    v.Field("Value1", Value1);
  }
  R Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override {
    const A value0 = Value0.Resolve(f, e, c);
    return Op(value0, Value1.Resolve(f, e, c));
  }
};

// lerp(A, B, T) with T clamped to [0, 1]; resolved A, B, T in that order.
template <class V, V (*Lerp)(V, V, sim::FP)>
class LerpFunction : public GameFunction<V> {
 public:
  RequiredParam<V> A;
  RequiredParam<V> B;
  RequiredParam<sim::FP> T;

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("A", A);
    v.Field("B", B);
    v.Field("T", T);
  }
  V Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override {
    const V a = A.Resolve(f, e, c);
    const V b = B.Resolve(f, e, c);
    return Lerp(a, b, T.Resolve(f, e, c));
  }
};

namespace ops {
constexpr sim::FP Add(sim::FP a, sim::FP b) { return a + b; }
constexpr sim::FP Subtract(sim::FP a, sim::FP b) { return a - b; }
constexpr sim::FP Multiply(sim::FP a, sim::FP b) { return a * b; }
constexpr sim::FP Divide(sim::FP a, sim::FP b) { return a / b; }  // 0 for b = 0
constexpr sim::FP Min(sim::FP a, sim::FP b) { return sim::fp::Min(a, b); }
constexpr sim::FP Max(sim::FP a, sim::FP b) { return sim::fp::Max(a, b); }
constexpr sim::FPVector2 Add(sim::FPVector2 a, sim::FPVector2 b) { return a + b; }
constexpr sim::FPVector2 Subtract(sim::FPVector2 a, sim::FPVector2 b) { return a - b; }
constexpr sim::FPVector2 Multiply(sim::FPVector2 a, sim::FP b) { return a * b; }
constexpr sim::FPVector2 Divide(sim::FPVector2 a, sim::FP b) { return a / b; }  // (0, 0) for b = 0
constexpr sim::FP Lerp(sim::FP a, sim::FP b, sim::FP t) { return sim::fp::Lerp(a, b, t); }
constexpr sim::FPVector2 Lerp(sim::FPVector2 a, sim::FPVector2 b, sim::FP t) {
  return {sim::fp::Lerp(a.x, b.x, t), sim::fp::Lerp(a.y, b.y, t)};
}
}  // namespace ops

class AddFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Add> {};
class SubtractFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Subtract> {};
class MultiplyFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Multiply> {};
class DivideFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Divide> {};
class MinFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Min> {};
class MaxFP : public BinaryFunction<sim::FP, sim::FP, sim::FP, ops::Max> {};
class LerpFP : public LerpFunction<sim::FP, ops::Lerp> {};
class AddVector2 : public BinaryFunction<sim::FPVector2, sim::FPVector2, sim::FPVector2, ops::Add> {};
class SubtractVector2 : public BinaryFunction<sim::FPVector2, sim::FPVector2, sim::FPVector2, ops::Subtract> {};
// Each component x Value1.
class MultiplyVector2 : public BinaryFunction<sim::FPVector2, sim::FPVector2, sim::FP, ops::Multiply> {};
// Each component / Value1.
class DivideVector2 : public BinaryFunction<sim::FPVector2, sim::FPVector2, sim::FP, ops::Divide> {};
class LerpVector2 : public LerpFunction<sim::FPVector2, ops::Lerp> {};

// Value scaled to length 1; (0, 0) for the zero vector.
class NormalizeVector2 : public GameFunction<sim::FPVector2> {
 public:
  RequiredParam<sim::FPVector2> Value;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FPVector2 Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Value shortened to length Magnitude when longer; (0, 0) for a Magnitude of
// 0 or less.
class ClampMagnitudeVector2 : public GameFunction<sim::FPVector2> {
 public:
  RequiredParam<sim::FPVector2> Value;
  RequiredParam<sim::FP> Magnitude;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FPVector2 Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// A random value in [min, max] (resolved in that order), both ends included.
template <class T>
class RandomRangeFunction : public GameFunction<T> {
 public:
  RequiredParam<T> min;
  RequiredParam<T> max;

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("min", min);
    v.Field("max", max);
  }
  T Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override {
    const T lo = min.Resolve(f, e, c);
    const T hi = max.Resolve(f, e, c);
    return f.Random().NextInclusive(lo, hi);
  }
};

class GetRandomRangeFP : public RandomRangeFunction<sim::FP> {};
class GetRandomRange : public RandomRangeFunction<int32_t> {};

}  // namespace ts::bot_nodes
