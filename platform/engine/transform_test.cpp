/*
 * Exercises Object placement, turning, the child list and deferred destruction against hand-worked
 * values. Each test builds a small hierarchy on the fixture's engine, changes it through one
 * setter and reads it back through another accessor, so local and world state check each other.
 * Steps within a test build on the state left by earlier ones, so their order matters. Only the
 * destruction test advances a frame, because the other results must be visible at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using testing::ExpectNear;

class TransformTest : public testing::EngineTest {};

TEST_F(TransformTest, WorldAndLocalPlacementRoundTripUnderAScaledTurnedParent) {
  Object* parent = Object::Create("parent");
  parent->SetPosition({1, 2, 3});
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  // The negative z mirrors as well as scales, so a transform that handles only positive or uniform
  // scale fails the checks below.
  parent->SetLocalScale({2, 2, -1});
  Object* child = Object::Create("child", parent);
  child->SetLocalPosition({1, 0, 1});
  child->SetLocalRotation(Quaternion::Euler(0, 30, 0));

  // Local (1, 0, 1) scales to (2, 0, -1), turns by +90 yaw to (-1, 0, -2), then moves.
  ExpectNear(child->position(), {0, 2, 1}, 1e-5f, "position");
  ExpectNear(parent->TransformPoint({1, 0, 1}), child->position(), 1e-5f, "TransformPoint");
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 1}, 1e-5f, "InverseTransformPoint");
  // Yaw adds up as 90 + 30 = 120: the parent's mirrored scale moves the child's position but must
  // not leak into its rotation.
  EXPECT_NEAR(child->eulerAngles().y, 120, 1e-3f);
  ExpectNear(child->forward(), Quaternion::Euler(0, 120, 0) * Vector3::forward(), 1e-5f, "forward");

  // Setting the world placement and reading the local one back, and the other way round.
  for (Vector3 world : {Vector3{5, -1, 2}, Vector3{0, 0, 0}, Vector3{-3, 4, 7}}) {
    child->SetPosition(world);
    ExpectNear(child->position(), world, 1e-5f, "world round trip");
    // Writing back the local position just read must change nothing; a mismatch means the two
    // conversions are not inverses of each other.
    Vector3 local = child->localPosition();
    child->SetLocalPosition(local);
    ExpectNear(child->position(), world, 1e-5f, "local round trip");
  }
  Quaternion turned = Quaternion::Euler(10, 200, 5);
  child->SetRotation(turned);
  EXPECT_LT(Quaternion::Angle(child->rotation(), turned), 1e-2f);

  // Re-parenting keeps the world placement.
  Vector3 before = child->position();
  child->SetParent(nullptr);
  ExpectNear(child->position(), before, 1e-5f, "unparented");
  EXPECT_LT(Quaternion::Angle(child->rotation(), turned), 1e-2f);
  child->SetParent(parent);
  ExpectNear(child->position(), before, 1e-5f, "parented again");
  // The parent's scale of (2, 2, -1) must not be folded into the child's own scale by leaving and
  // coming back, although it does show in the world scale.
  ExpectNear(child->localScale(), {1, 1, 1}, 1e-5f, "scale kept");
  ExpectNear(child->lossyScale(), {2, 2, -1}, 1e-5f, "world scale");

  // A change above invalidates the cached placement below.
  parent->SetPosition({11, 2, 3});
  // The parent's x goes from 1 to 11, so the child, untouched itself, must follow by exactly 10.
  ExpectNear(child->position(), before + Vector3{10, 0, 0}, 1e-5f, "after the parent moved");
}

TEST_F(TransformTest, RotateLookAtAndSettableAxes) {
  Object* object = Object::Create("turner");
  object->Rotate(Vector3::up(), 90);
  ExpectNear(object->forward(), Vector3::right(), 1e-6f, "rotate self");
  // About the object's own right axis, this turn would tip forward away from +x; about world x it
  // leaves forward alone and carries up from +y to +z.
  object->Rotate(Vector3::right(), 90, Space::World);  // world x: forward (+x) stays
  ExpectNear(object->forward(), Vector3::right(), 1e-6f, "rotate world");
  ExpectNear(object->up(), Vector3::forward(), 1e-5f, "up after world turn");

  object->SetRotation(Quaternion::identity());
  object->SetPosition({1, 0, 1});
  object->LookAt(Vector3{1, 0, 5});
  ExpectNear(object->forward(), Vector3::forward(), 1e-6f, "look at");
  // The direction to its own position has zero length, so there is no rotation to derive and the
  // old one must stay.
  object->LookAt(object->position());  // nowhere to look: unchanged
  ExpectNear(object->forward(), Vector3::forward(), 1e-6f, "look at itself");
  object->SetForward({-1, 0, 0});
  ExpectNear(object->forward(), Vector3::left(), 1e-6f, "forward set");
  object->SetRight(Vector3::up());
  ExpectNear(object->right(), Vector3::up(), 1e-5f, "right set");
  object->SetUp(Vector3::up());
  ExpectNear(object->up(), Vector3::up(), 1e-5f, "up set");
}

TEST_F(TransformTest, ChildrenSiblingOrderSearchesAndLayers) {
  Object* root = Object::Create("root");
  Object* a = Object::Create("a", root);
  Object* b = Object::Create("b", root);
  Object* c = Object::Create("c", root);
  // Two objects share a name at different depths, which lets the searches below show whether
  // sibling order or depth decides.
  Object* deep = Object::Create("label", Object::Create("inner", a));
  Object* shallow = Object::Create("label", b);

  EXPECT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->GetChild(1), b);
  EXPECT_EQ(root->GetChild(3), nullptr);
  c->SetAsFirstSibling();
  EXPECT_EQ(root->children(), (std::vector<Object*>{c, a, b}));
  // An index past the end is clamped: with three children, 9 becomes 2 and the order turns into c,
  // b, a.
  a->SetSiblingIndex(9);
  EXPECT_EQ(a->GetSiblingIndex(), 2);
  EXPECT_EQ(root->FindChild("label"), shallow);  // depth first: b's subtree now comes first
  a->SetAsFirstSibling();
  EXPECT_EQ(root->FindChild("label"), deep);
  EXPECT_EQ(root->Find("a/inner/label"), deep);
  // A path names every level, so leaving out "inner" finds nothing, unlike FindChild, which
  // searches the whole subtree.
  EXPECT_EQ(root->Find("a/label"), nullptr);
  EXPECT_EQ(root->Find("b"), b);

  LogCapture log;
  b->SetLayer(31);
  // 32 is the first value out of range: it is reported and the earlier 31 stays.
  b->SetLayer(32);
  EXPECT_EQ(b->layer(), 31);
  EXPECT_TRUE(log.Contains("outside 0..31"));
}

class DestroyNote : public Component {
 public:
  // Shared with the test, so the notes outlive the component. It must be set before the component
  // is destroyed, since OnDestroy dereferences it.
  std::shared_ptr<std::vector<std::string>> lines;

 protected:
  void OnDestroy() override { lines->push_back("OnDestroy " + name()); }
};

TEST_F(TransformTest, ADestroyedChildLeavesItsParentAtOnceAndGoesAtTheFrameEnd) {
  auto lines = std::make_shared<std::vector<std::string>>();
  Object* list = Object::Create("list");
  Object* old_row = Object::Create("row", list);
  old_row->AddComponent<DestroyNote>()->lines = lines;
  Object* other = Object::Create("other", list);

  Destroy(old_row);
  // Reusing the name in the same frame is the point: the search must find this row and not the one
  // still waiting to be destroyed.
  Object* new_row = Object::Create("row", list);
  EXPECT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->GetChild(0), other);
  EXPECT_EQ(other->GetSiblingIndex(), 0);
  EXPECT_EQ(list->FindChild("row"), new_row);
  EXPECT_TRUE(lines->empty());

  // The end of this frame runs the pending OnDestroy. The child count stays 2 afterwards, as the
  // old row had already left the list.
  engine_.Step(0.1f);
  EXPECT_EQ(*lines, (std::vector<std::string>{"OnDestroy row"}));
  EXPECT_EQ(list->childCount(), 2);
}

}  // namespace
}  // namespace engine
