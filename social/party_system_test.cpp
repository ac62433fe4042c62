/*
 * Checks observer registration, the local party state and the JSON member data. The party tests
 * drive a LocalPartySystem through Join and InviteSent, and small observers record what they hear
 * as strings, so both content and order can be compared. The last test needs no engine fixture,
 * since CustomPartyData stands alone.
 */
#include "social/local_party_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace ts {
namespace {

// Implements both interfaces, as the game's analytics does.
struct BothObserver : IPartyInviteCallbacks, IPartyConnectionCallbacks {
  std::vector<std::string> heard;
  void OnInviteSent(const std::string& id) override { heard.push_back("invite " + id); }
  void OnJoinedParty(const Party& party) override { heard.push_back("joined " + party.id); }
};

struct InviteObserver : IPartyInviteCallbacks {
  std::vector<std::string> heard;
  void OnInviteSent(const std::string& id) override { heard.push_back("invite " + id); }
};

class PartyTest : public engine::testing::EngineTest {
 protected:
  LocalPartySystem* party = engine::Object::Create("Party")->AddComponent<LocalPartySystem>();
};

TEST_F(PartyTest, AnObserverIsFiledUnderEveryInterfaceAndRemovedFromAll) {
  BothObserver both;
  InviteObserver invites;
  party->AddCallbackTarget(&both);
  party->AddCallbackTarget(&both);  // once only
  party->AddCallbackTarget(&invites);

  party->InviteSent("u2");
  party->Join("p1", "u9", {"local-user", "u9"});
  // One entry per notice shows that the second registration added no filing; a duplicate would
  // give four entries.
  EXPECT_EQ(both.heard, (std::vector<std::string>{"invite u2", "joined p1"}));
  EXPECT_EQ(invites.heard, (std::vector<std::string>{"invite u2"}));

  party->RemoveCallbackTarget(&both);
  party->InviteSent("u3");
  party->Join("p2", "u9", {"local-user", "u9"});
  // Still the two entries from before: neither the u3 invite nor the p2 join arrived, so both
  // interfaces were unfiled.
  EXPECT_EQ(both.heard.size(), 2u);
  EXPECT_EQ(invites.heard.back(), "invite u3");
}

TEST_F(PartyTest, AnObserverAddedDuringANoticeHearsTheNextOne) {
  InviteObserver late;
  struct Adder : IPartyInviteCallbacks {
    LocalPartySystem* party;
    InviteObserver* late;
    void OnInviteSent(const std::string&) override { party->AddCallbackTarget(late); }
  } adder;
  adder.party = party;
  adder.late = &late;
  party->AddCallbackTarget(&adder);
  party->InviteSent("a");
  // The observer was added while "a" was being delivered, so it hears nothing until "b". That
  // second notice also adds it again, which the duplicate check ignores.
  EXPECT_TRUE(late.heard.empty());
  party->InviteSent("b");
  EXPECT_EQ(late.heard, (std::vector<std::string>{"invite b"}));
}

TEST_F(PartyTest, MembersLeaderAndWhatWasSent) {
  EXPECT_EQ(party->GetPartyMemberCount(), 1);
  EXPECT_FALSE(party->IsInPartyAndReady());
  // With no party leaderId is empty too, so comparing the ids alone would return true here.
  EXPECT_FALSE(party->IsPartyLeader(""));
  party->Join("p1", "u9", {"local-user", "u9", "u5"});
  EXPECT_EQ(party->GetPartyMemberCount(), 3);
  EXPECT_TRUE(party->IsInPartyAndReady());
  EXPECT_TRUE(party->IsPartyLeader("u9"));
  EXPECT_FALSE(party->IsPartyLeader("local-user"));

  std::vector<std::string> changed;
  party->customUserData.onChanged.Add([&](const std::string& key) { changed.push_back(key); });
  party->customUserData.Set("Username", "Ann");
  party->SendCustomUserData("Username");
  party->customUserData.Set("Username", "Bea");
  party->SendCustomUserData("RankScore");
  // Setting the same key twice raises two events, and sending raises none.
  EXPECT_EQ(changed, (std::vector<std::string>{"Username", "Username"}));
  ASSERT_EQ(party->sent.size(), 2u);
  // The entry holds a copy taken at send time, so the later change to "Bea" does not reach it.
  EXPECT_EQ(party->sent[0].second, "Ann");
  // RankScore was never set, so Get returned nullptr and a JSON null was recorded.
  EXPECT_TRUE(party->sent[1].second.is_null());
  EXPECT_EQ(PartySystem::instance(), party);
}

TEST(CustomPartyData, ReplacesFromJsonOrKeepsItsValues) {
  CustomPartyData data;
  data.Set("Username", "Ann");
  // An array parses but fails the object check, while the lone brace below fails in the parser;
  // both return before values_ is assigned.
  EXPECT_FALSE(data.Replace("[1]").ok());
  EXPECT_FALSE(data.Replace("{").ok());
  EXPECT_EQ(*data.Get("Username"), "Ann");
  ASSERT_TRUE(data.Replace(R"({"RankScore":250,"Username":"Bea"})").ok());
  EXPECT_EQ(*data.Get("Username"), "Bea");
  EXPECT_EQ(*data.Get("RankScore"), 250);
  EXPECT_EQ(engine::DumpJson(data.AsJson()), R"({"RankScore":250,"Username":"Bea"})");
  EXPECT_EQ(data.Get("CharacterModel"), nullptr);
}

}  // namespace
}  // namespace ts
