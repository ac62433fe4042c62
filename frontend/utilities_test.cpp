/*
 * Checks the helper with no client, then with one client whose room flags are rewritten for each
 * combination.
 */
#include "frontend/utilities.h"

#include <gtest/gtest.h>

#include "client/local_turfstorm_client.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace ts {
namespace {

class UtilitiesTest : public engine::testing::EngineTest {};

TEST_F(UtilitiesTest, IsPublicMatchOnlyInAVisibleRoom) {
  EXPECT_FALSE(Utilities::IsPublicMatch());  // no match client
  // Creating the component must be enough for GetInstance to find it, as nothing here registers
  // it.
  auto* client = engine::Object::Create("Client")->AddComponent<LocalTurfstormClient>();
  struct Case {
    bool inRoom;
    bool visible;
    bool expected;
  };
  for (Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    client->room.inRoom = c.inRoom;
    client->room.visible = c.visible;
    // A failure prints the row's flags: "truefalse" is in a hidden room.
    EXPECT_EQ(Utilities::IsPublicMatch(), c.expected) << c.inRoom << c.visible;
  }
}

}  // namespace
}  // namespace ts
