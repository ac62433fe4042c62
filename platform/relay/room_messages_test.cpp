/*
 * Encodes a sample of each request and notice, decodes it and encodes it again, expecting the same
 * bytes. The samples are then cut short, lengthened or given out-of-range fields, which the
 * decoders must refuse as a whole. The last test covers the two helpers that need no packet,
 * IsValidRoomName and MergeInto.
 */
#include "platform/relay/room_messages.h"

#include <gtest/gtest.h>

#include "platform/relay/messages.h"

namespace relay {
namespace {

// Nearly all values differ from the defaults, so a field lost on the way shows up. visible is
// false while open keeps its default true, which would reveal the two being swapped.
RoomOptions SomeOptions() {
  RoomOptions options;
  options.visible = false;
  options.maxPlayers = 8;
  options.properties = {{"I", 0}, {"N", "eu-abcd"}, {"Y", false}};
  options.lobbyKeys = {"V", "U"};
  options.playerTtlMs = 20'000;
  options.emptyRoomTtlMs = 3'000;
  return options;
}

// Holds at least one sample of each alternative. Nothing enforces that, so a new request must be
// added by hand to be tested.
std::vector<RoomRequest> EveryRequest() {
  return {CreateRoom{std::nullopt, SomeOptions(), {{"T", -1}}, {"a", "b"}},
          CreateRoom{"eu-abcd", RoomOptions{}, {}, {}},
          JoinRoom{"eu-abcd", {{"T", -1}, {"P", 1}}},
          JoinOrCreateRoom{"eu-abcd", SomeOptions(), {}, {"a"}},
          RejoinRoom{"r0a1b"},
          JoinRandomRoom{{{"U", 1}}, {{"T", -1}}, {"a", "b", "c"}},
          LeaveRoom{},
          SetPlayerProperties{{{"T", 2}, {"P", std::monostate{}}}},
          SetRoomProperties{{{"R", 1}}},
          SetExpectedUsers{{}},
          SetRoomOpen{false},
          RaiseEvent{71, Table{{"T", -1}}, EventReceivers::Master, {}, false},
          RaiseEvent{78, Value{int32_t{1}}, EventReceivers::Listed, {3, 4}, true}};
}

// JoinedRoom must stay first, as the round-trip test takes element 0 for its full comparison.
// RoomChanged comes with both optional parts and with neither.
std::vector<RoomNotice> EveryNotice() {
  RoomSnapshot room{"eu-abcd", SomeOptions(), {"c"}, 1, 2,
                    {{1, "a", "Ann", {{"T", 0}}, false}, {2, "b", "", {}, true}}};
  return {JoinedRoom{true, room},
          OperationFailed{RoomOperation::JoinRandom, 32606, "no matching room"},
          PlayerEntered{{3, "c", "Cy", {}, false}},
          PlayerLeft{2, true},
          PlayerPropertiesChanged{2, {{"T", std::monostate{}}}},
          RoomChanged{{{"I", 4}}, false, std::vector<std::string>{"x"}},
          RoomChanged{{}, std::nullopt, std::nullopt},
          MasterSwitched{3},
          EventReceived{82, Value{}, 1},
          LeftRoom{},
          OnlineCounters{4, 3, 2}};
}

TEST(RoomMessagesTest, EveryMessageRoundTripsAndEveryCutIsRefused) {
  for (const RoomRequest& request : EveryRequest()) {
    Bytes bytes = Encode(request);
    EXPECT_TRUE(IsRoomRequest(bytes));
    EXPECT_FALSE(IsRoomNotice(bytes));
    auto decoded = DecodeRoomRequest(bytes);
    ASSERT_TRUE(decoded) << request.index();
    EXPECT_EQ(decoded->index(), request.index());
    // Compares bytes because the request structs define no equality of their own.
    EXPECT_EQ(Encode(*decoded), bytes) << request.index();
    // Starts at 0, the empty packet, and stops one byte short of the whole.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(DecodeRoomRequest(std::span(bytes).first(cut))) << request.index() << " cut to " << cut;
    bytes.push_back(0xff);
    EXPECT_FALSE(DecodeRoomRequest(bytes)) << request.index();
    EXPECT_FALSE(DecodeRoomNotice(bytes)) << request.index();
  }
  for (const RoomNotice& notice : EveryNotice()) {
    Bytes bytes = Encode(notice);
    auto decoded = DecodeRoomNotice(bytes);
    ASSERT_TRUE(decoded) << notice.index();
    EXPECT_EQ(Encode(*decoded), bytes) << notice.index();
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(DecodeRoomNotice(std::span(bytes).first(cut))) << notice.index() << " cut to " << cut;
  }
  auto joined = std::get<JoinedRoom>(*DecodeRoomNotice(Encode(EveryNotice()[0])));
  // Encoding twice can't show a field that writer and reader both leave out; comparing the
  // snapshot itself can.
  EXPECT_EQ(joined.room, std::get<JoinedRoom>(EveryNotice()[0]).room);
}

TEST(RoomMessagesTest, OutOfRangeFieldsAreMalformed) {
  Bytes event = Encode(RoomRequest{RaiseEvent{1, Value{}, EventReceivers::All, {}, true}});
  // The receivers byte follows the kind, the code and a 3-bit none content.
  Bytes bad = event;
  // 0xf8 keeps the three content bits and sets the five above them, the low bits of the receivers:
  // All (1) becomes 31, beyond Listed (2).
  bad[2] = static_cast<uint8_t>(bad[2] | 0xf8);
  EXPECT_FALSE(DecodeRoomRequest(bad));
  Bytes failed = Encode(RoomNotice{OperationFailed{RoomOperation::Join, 1, ""}});
  // Byte 1 is the operation, right after the kind; 3 is one more than JoinRandom.
  failed[1] = 3;
  EXPECT_FALSE(DecodeRoomNotice(failed));
  // 32 + 11 = 43, the first kind after the last request, RaiseEvent at 42.
  EXPECT_FALSE(DecodeRoomRequest(Bytes{static_cast<uint8_t>(kFirstRoomRequestKind + 11)}));
  EXPECT_FALSE(DecodeRoomRequest(Bytes{}));
  // Seventeen listed actors are more than a room holds.
  Bytes many = Encode(RoomRequest{RaiseEvent{1, Value{}, EventReceivers::Listed, std::vector<int32_t>(17, 1), true}});
  EXPECT_FALSE(DecodeRoomRequest(many));
}

TEST(RoomMessagesTest, RoomNamesAndMerges) {
  // The longest name here has exactly 32 characters; its longer twin in the list below has 33 and
  // is refused.
  for (const char* name : {"eu-abcd", "a", "A_9", "r0123456789abcdef0123456789abcde"})
    EXPECT_TRUE(IsValidRoomName(name)) << name;
  for (const char* name : {"", "eu-ab cd", "eu-\xc3\xa9t\xc3\xa9", "a.b", "r0123456789abcdef0123456789abcdef"})
    EXPECT_FALSE(IsValidRoomName(name)) << name;
  Table table{{"I", 3}, {"R", 1}};
  MergeInto(table, {{"R", 2}, {"I", std::monostate{}}, {"B", 0}});
  EXPECT_EQ(table, (Table{{"B", 0}, {"R", 2}}));
}

}  // namespace
}  // namespace relay
