/*
 * Checks the profile in two layers. The ProfileStorage tests drive a UserProfile directly: the
 * text of a new document, how Load repairs stored text or sets it aside, and what a killed process
 * leaves behind. The ProfileManagerTest ones run a real UserProfileManager beside a local service
 * facade and check the account merge and writes, observers, user names and shared saves. Where
 * they need stored values, they write them before making the manager, because it loads as it
 * wakes.
 */
#include "profile/user_profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/json_record.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "profile/profanity_filter.h"
#include "profile/progression_test_fixture.h"
#include "profile/user_profile_manager.h"

namespace ts {
namespace {

using engine::LogCapture;

// Draws 0 for a name part and 42 for the number.
int ScriptedDraw(int n) { return n > 100 ? 42 : 0; }

// Makes every generated name "AceKick42": each part list has one entry and the draw gives 42 for
// the number. The counts are emotes, crowds, characters, trails and balls, so the highest valid
// indices are 47, 2, 5, 3 and 3.
std::shared_ptr<UserProfile> FixtureProfile() {
  auto profile = std::make_shared<UserProfile>();
  profile->usernameGenerationData.namePart1 = {"Ace"};
  profile->usernameGenerationData.namePart2 = {"Kick"};
  profile->draw = ScriptedDraw;
  profile->equippable = {48, 3, 6, 4, 4};
  return profile;
}

class ProfileStorage : public ::testing::Test {
 protected:
  // The clock is global, so a time frozen by one test would otherwise reach the next.
  ~ProfileStorage() override { engine::Time::SetUtcNow(std::nullopt); }
  engine::testing::ScopedDataDir data_;
  std::shared_ptr<UserProfile> profile = FixtureProfile();
};

// Compares the whole text, so member order and every default are part of the check. A renamed,
// added or reordered member of the document shows up here.
TEST_F(ProfileStorage, ANewProfileIsThisDocumentAndIsWrittenOnlyBySaving) {
  int loaded = 0;
  profile->onLoaded.Add([&] { ++loaded; });
  ASSERT_TRUE(profile->Load());
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));
  ASSERT_TRUE(profile->Save());
  EXPECT_EQ(engine::Preferences::GetString(UserProfile::kSaveKey),
            R"({"version":"0","settings":{"joystickType":0,"musicEnabled":true,"soundEnabled":true,)"
            R"("dynamicResolutionEnabled":false,"vibrationEnabled":true,"controlSchemeFlipped":false},)"
            R"("flags":{"tutorialCompleted":false,"pushNotificationsRequested":false,"rateUsRequested":false},)"
            R"("customization":{"username":"AceKick42","equippedEmotes":[0,1,2,3,4,5],"equippedCrowd":0,)"
            R"("equippedCharacter":0,"equippedTrail":0,"equippedBall":0},)"
            R"("score":{"badgesEarned":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"experience":0,"rating":0}})");
}

// Each case stores one document, loads it into the same reused profile and checks the members it
// is about, so Load must also leave nothing over from the case before.
TEST_F(ProfileStorage, LoadRepairsWhatIsMissingAndNothingElse) {
  struct Case {
    const char* name;
    std::string stored;
    std::function<void(const UserData&)> check;
  };
  const std::vector<int32_t> sixDefault = {0, 1, 2, 3, 4, 5};
  // Names are limited to 64 bytes and cut between characters: 63 letters plus a two-byte é make
  // 65, so the é goes whole and 63 letters stay. Control characters are dropped singly, which
  // leaves the printable "[2J" of an escape sequence in the name.
  const Case cases[] = {
      {"10 badge counts", R"({"score":{"badgesEarned":[1,2,3,4,5,6,7,8,9,10],"experience":5,"rating":6}})",
       [](const UserData& d) {
         // Counts are fitted to 16: ten are kept and six zeros added, while the next case drops
         // the last four of twenty.
         EXPECT_EQ(d.score->badgesEarned, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}));
         EXPECT_EQ(d.score->experience, 5);
         EXPECT_EQ(d.score->rating, 6);
       }},
      {"20 badge counts", R"({"score":{"badgesEarned":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]}})",
       [](const UserData& d) {
         EXPECT_EQ(d.score->badgesEarned, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
       }},
      {"5 emotes", R"({"customization":{"username":"Bo","equippedEmotes":[9,9,9,9,9]}})",
       [&](const UserData& d) { EXPECT_EQ(d.customization->equippedEmotes, sixDefault); }},
      {"7 emotes", R"({"customization":{"username":"Bo","equippedEmotes":[9,9,9,9,9,9,9]}})",
       [&](const UserData& d) { EXPECT_EQ(d.customization->equippedEmotes, sixDefault); }},
      {"6 emotes", R"({"customization":{"username":"Bo","equippedEmotes":[47,9,8,7,6,5]}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->equippedEmotes, (std::vector<int32_t>{47, 9, 8, 7, 6, 5})); }},
      {"no score", R"({"version":"3","flags":{"tutorialCompleted":true}})",
       [](const UserData& d) {
         EXPECT_EQ(d.score->badgesEarned, std::vector<int32_t>(16, 0));
         EXPECT_EQ(d.score->experience, 0);
         EXPECT_EQ(d.score->rating, 0);
         EXPECT_EQ(d.version, "3");
         EXPECT_TRUE(d.flags->tutorialCompleted);
         EXPECT_EQ(d.customization->username, "AceKick42");  // a missing record comes with a new name
       }},
      {"musicEnabled missing", R"({"settings":{"joystickType":2,"soundEnabled":true}})",
       [](const UserData& d) {
         // A settings record that is there but lacks a member reads it as false, not as the true a
         // new profile starts with.
         EXPECT_FALSE(d.settings->musicEnabled);
         EXPECT_TRUE(d.settings->soundEnabled);
         EXPECT_FALSE(d.settings->vibrationEnabled);
         EXPECT_EQ(d.settings->joystickType, 2);
       }},
      {"no name", R"({"customization":{"equippedBall":3}})",
       [](const UserData& d) {
         EXPECT_EQ(d.customization->username, "AceKick42");
         EXPECT_EQ(d.customization->equippedBall, 3);
       }},
      {"empty name", R"({"customization":{"username":""}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->username, "AceKick42"); }},
      {"indices outside their containers",
       R"({"customization":{"username":"Bo","equippedEmotes":[0,1,2,3,48,-2],"equippedCrowd":-1,)"
       R"("equippedCharacter":6,"equippedTrail":3,"equippedBall":400}})",
       [](const UserData& d) {
         // 48 is one past the last of the 48 emotes and -2 is below 0; both slots end up holding
         // their own position, 4 and 5.
         EXPECT_EQ(d.customization->equippedEmotes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
         EXPECT_EQ(d.customization->equippedCrowd, 0);
         EXPECT_EQ(d.customization->equippedCharacter, 0);
         EXPECT_EQ(d.customization->equippedTrail, 3);
         EXPECT_EQ(d.customization->equippedBall, 0);
         EXPECT_EQ(d.customization->username, "Bo");
       }},
      {"experience and rating below 0", R"({"score":{"experience":-2147483648,"rating":-2147483648}})",
       [](const UserData& d) {
         EXPECT_EQ(d.score->experience, 0);
         EXPECT_EQ(d.score->rating, 0);
       }},
      {"experience beyond the level table", R"({"score":{"experience":2147483647,"rating":2147483647}})",
       [](const UserData& d) {
         // Experience is capped at maxExperience, set to 90000 below; rating has a lower limit of
         // 0 but no cap here, so the largest int32_t survives.
         EXPECT_EQ(d.score->experience, 90000);
         EXPECT_EQ(d.score->rating, 2147483647);
       }},
      {"a name of a million bytes", R"({"customization":{"username":")" + std::string(1000000, 'x') + R"("}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->username, std::string(64, 'x')); }},
      {"a name cut on a whole character",
       R"({"customization":{"username":")" + std::string(63, 'x') + "\u00e9" + R"("}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->username, std::string(63, 'x')); }},
      {"control characters in the name", R"({"customization":{"username":"Bo\n\tb\u0085\u001b[2Jy"}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->username, "Bob[2Jy"); }},
      {"a name of control characters only", R"({"customization":{"username":"\n\r"}})",
       [](const UserData& d) { EXPECT_EQ(d.customization->username, "AceKick42"); }},
  };
  profile->maxExperience = 90000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Preferences::SetString(UserProfile::kSaveKey, c.stored);
    ASSERT_TRUE(profile->Load());
    ASSERT_TRUE(profile->userData.has_value());
    c.check(*profile->userData);
  }
  LogCapture log;
  engine::Preferences::SetString(UserProfile::kSaveKey, R"({"customization":{"username":"Bo","equippedCharacter":6}})");
  profile->Load();
  EXPECT_TRUE(log.Contains("[USERPROFILE] equippedCharacter 6 is outside the 6 items; reset to 0"));
  engine::Preferences::SetString(UserProfile::kSaveKey, R"({"score":{"experience":-5,"rating":-7}})");
  profile->Load();
  EXPECT_TRUE(log.Contains("[USERPROFILE] The stored experience -5 is outside 0 to 90000; set to 0"));
  // The list belongs to the latest Load: the equippedCharacter repair of the load before is gone.
  // The missing customization was filled in as well, yet gets no entry.
  EXPECT_EQ(profile->LastRepairs(), (std::vector<std::string>{"The stored experience -5 is outside 0 to 90000; set to 0",
                                                               "The stored rating -7 is below 0; set to 0"}));
}

TEST_F(ProfileStorage, AnUnreadableTextIsKeptAsideUnderItsOwnKeyBeforeANewProfileIsMade) {
  using namespace std::chrono;
  // The key carries the time in fourteen digits from year to second, then the fraction in seven:
  // 678900 microseconds become 6789000.
  engine::Time::SetUtcNow(sys_days{2026y / 1 / 2} + 3h + 4min + 5s + 678900us);
  const std::string key = std::string(UserProfile::kCorruptKeyPrefix) + "202601020304056789000";
  LogCapture log;
  // Valid JSON with a member of the wrong type. The document counts as unreadable as a whole, so
  // it is set aside rather than repaired member by member.
  engine::Preferences::SetString(UserProfile::kSaveKey, "{\"score\":{\"experience\":\"lots\"}}");
  ASSERT_TRUE(profile->Load());
  EXPECT_EQ(profile->userData->customization->username, "AceKick42");
  EXPECT_EQ(profile->userData->score->experience, 0);
  EXPECT_TRUE(log.Contains("could not be read (member \"score.experience\": expected an integer, got a string)"))
      << log.entries().back().text;
  EXPECT_TRUE(log.Contains(key));

  // The same moment again: the first copy stays, the second gets a key of its own.
  engine::Preferences::SetString(UserProfile::kSaveKey, "{not json");
  profile->Load();
  // Flushed: a reopened store still holds both copies.
  engine::Preferences::Close();
  EXPECT_EQ(engine::Preferences::GetString(key), "{\"score\":{\"experience\":\"lots\"}}");
  EXPECT_EQ(engine::Preferences::GetString(key + ".2"), "{not json");
  EXPECT_EQ(profile->LastKeptCopy().key, key + ".2");
  EXPECT_TRUE(profile->LastKeptCopy().storedNow);

  // Start after start on the same text keeps it once: the newest copy holds it.
  for (int start = 0; start < 4; ++start) {
    // The clock moves on, so a copy made now would get a new key. The stored text still equals the
    // copy under ".2", so none is made.
    engine::Time::SetUtcNow(sys_days{2026y / 1 / 3} + seconds(start));
    profile->Load();
    EXPECT_EQ(profile->LastKeptCopy().key, key + ".2");
    EXPECT_FALSE(profile->LastKeptCopy().storedNow);
  }
  EXPECT_EQ(engine::Preferences::KeysWithPrefix(UserProfile::kCorruptKeyPrefix).size(), 2u);
  // Another text is kept again, after the newest; ".10" comes after ".2".
  engine::Preferences::SetString(key + ".10", "{older");
  // Equals the copy under ".10", which has to rank as the newest. Sorted as plain text it would
  // come before ".2", and the text would be compared with "{not json" and stored again.
  engine::Preferences::SetString(UserProfile::kSaveKey, "{older");
  profile->Load();
  EXPECT_FALSE(profile->LastKeptCopy().storedNow);
  engine::Preferences::SetString(UserProfile::kSaveKey, "[]");
  profile->Load();
  EXPECT_TRUE(profile->LastKeptCopy().storedNow);
  EXPECT_EQ(engine::Preferences::KeysWithPrefix(UserProfile::kCorruptKeyPrefix).size(), 4u);
}

// A child process saves profile after profile and is killed at a random
// moment; the store then holds exactly one of the documents it wrote.
TEST_F(ProfileStorage, AProcessKilledWhileSavingLeavesTheOldOrTheNewProfile) {
  // Rebuilds the exact text that a save with this experience writes; the generated name is fixed,
  // so the documents differ in one number.
  auto documentWith = [&](int32_t experience) {
    UserData d = profile->NewUserData();
    d.score->experience = experience;
    return engine::ToJson(d);
  };
  ASSERT_TRUE(profile->Load());
  profile->userData->score->experience = 0;
  // A whole document is stored before the first fork, so a child killed before its first save
  // still leaves a valid one.
  ASSERT_TRUE(profile->Save());
  // Closed so that parent and child do not share an open store across the fork; the next access
  // opens it again.
  engine::Preferences::Close();
  for (int run = 0; run < 20; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test runner and go on with
      // the other tests.
      for (int32_t n = 1;; ++n) {
        profile->userData->score->experience = n;
        profile->Save();
      }
    }
    // The wait grows by 1.7 ms a run, from 2 ms to 34.3 ms in the last, so the kill falls at
    // different points of the child's work.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * run));
    kill(child, SIGKILL);
    int status = 0;
    // Returns once the child is gone, so it cannot write while the store is read.
    waitpid(child, &status, 0);
    engine::Preferences::Close();
    const std::string stored = engine::Preferences::GetString(UserProfile::kSaveKey);
    auto read = engine::FromJson<UserData>(stored);
    ASSERT_TRUE(read.ok()) << "run " << run << ": " << stored;
    // Parsing alone would accept a mixture of two saves. The experience read back tells which save
    // this should be, and the text must equal that one byte for byte.
    EXPECT_EQ(stored, documentWith(read.value().score->experience)) << "run " << run;
    engine::Preferences::Close();
  }
}

class ProfileManagerTest : public test::ProgressionTest {
 protected:
  // Awake runs inside AddComponent and loads the profile, so whatever a test stores must be in
  // place before this call.
  UserProfileManager* MakeManager() {
    return engine::Object::Create("Profile")->AddComponent<UserProfileManager>();
  }
  void Store(int32_t experience, int32_t rating) {
    engine::Preferences::SetString(
        UserProfile::kSaveKey, R"({"customization":{"username":"Bo"},"score":{"experience":)" +
                                   std::to_string(experience) + R"(,"rating":)" + std::to_string(rating) + "}}");
  }
  void Account(int32_t experience, int32_t rating) {
    facade->account[{"turfstorm", "experience"}] = experience;
    facade->account[{"turfstorm", "rating"}] = rating;
  }
  int32_t AccountValue(const char* item) { return facade->account[{"turfstorm", item}]; }

  struct Observer : IUserProfileCallbacks {
    int told = 0;
    void OnUserProfileChanged() override { ++told; }
  };
};

TEST_F(ProfileManagerTest, TheAccountMergeTakesTheLargerOfEachValue) {
  struct Case {
    int32_t local, remote, merged;
    const char* line;
  };
  const Case cases[] = {
      {1200, 900, 1200, "[USERPROFILE] remoteExperience is 900 not overwriting it with local one"},
      {0, 0, 0, "[USERPROFILE] remoteExperience is 0 not overwriting it with local one"},
      {300, 800, 800, "[USERPROFILE] Replaced old experience 300 with higher remote experience 800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // With 40 here and 0 on the account, rating is ahead in every case. That forces one write to
    // the account, and as a write sends both items, experience goes up with it.
    Store(c.local, 40);
    Account(c.remote, 0);
    UserProfileManager* manager = MakeManager();
    Observer observer;
    manager->AddCallbackTarget(&observer);
    LogCapture log;
    Enter("scn_startup");
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(log.Contains("[USERPROFILE] remoteRating is 0 not overwriting it with local one"));
    EXPECT_EQ(Score().experience, c.merged);
    EXPECT_EQ(observer.told, 2);  // at registration, and after the merge
    // The local value above the account's goes up to it; an equal one does not.
    EXPECT_EQ(AccountValue("experience"), c.merged);
    EXPECT_EQ(AccountValue("rating"), 40);
    EXPECT_EQ(log.Count("Saved experience and rating remotely"), 1);
    manager->SaveUserProfile();
    EXPECT_NE(Stored().find("\"experience\":" + std::to_string(c.merged)), std::string::npos) << Stored();
    manager->RemoveCallbackTarget(&observer);
    // If this manager stayed, the next case's would find it and destroy itself. Leaving
    // scn_startup afterwards makes the next Enter a real scene change.
    engine::Destroy(&manager->object());
    Enter("scn_loading");
  }
}

TEST_F(ProfileManagerTest, AFailedReadChangesNothingWritesNoAccountAndIsRetriedOnTheMainMenu) {
  Store(300, 10);
  Account(800, 0);
  UserProfileManager* manager = MakeManager();
  Observer observer;
  manager->AddCallbackTarget(&observer);
  facade->fault = LocalQuillfernPlusSystem::Fault::CallFailed;
  Enter("scn_startup");
  EXPECT_EQ(Score().experience, 300);
  EXPECT_EQ(observer.told, 1);
  EXPECT_FALSE(manager->userProfile->IsMerged());
  manager->SaveUserProfile();  // before a merge: local only
  engine_.Step(0.01f);
  EXPECT_EQ(AccountValue("experience"), 800);
  EXPECT_TRUE(facade->pendingProgress.empty());

  facade->fault = LocalQuillfernPlusSystem::Fault::None;
  Enter("scn_mainmenu");
  EXPECT_EQ(Score().experience, 800);
  EXPECT_EQ(observer.told, 2);
  EXPECT_EQ(AccountValue("rating"), 10);  // the local rating was ahead
  manager->RemoveCallbackTarget(&observer);
}

TEST_F(ProfileManagerTest, AccountWritesRunOneAtATimeAndSendTheLatestValues) {
  Store(0, 0);
  UserProfileManager* manager = MakeManager();
  Enter("scn_startup");
  ASSERT_TRUE(manager->userProfile->IsMerged());
  // Set after the merge, which would otherwise still be waiting for its replies at the check
  // above.
  facade->replyDelayFrames = 2;
  LogCapture log;
  // The first save starts a run and sends 10. The other two arrive while it waits, so they only
  // leave a pending write, and the next round sends the 30 held by then.
  for (int32_t xp : {10, 20, 30}) {
    Score().experience = xp;
    manager->SaveUserProfile();
  }
  // Changed without a save, yet the first round already sends it, because rating is read only
  // after the reply to experience.
  Score().rating = 7;
  // Two rounds of two writes at two frames each take about 8 frames, so 12 leave some room.
  for (int i = 0; i < 12; ++i) engine_.Step(0.01f);
  EXPECT_FALSE(manager->userProfile->IsWritingRemote());
  EXPECT_EQ(log.Count("[USERPROFILE] Saved experience and rating remotely"), 2);
  EXPECT_EQ(AccountValue("experience"), 30);
  EXPECT_EQ(AccountValue("rating"), 7);
}

TEST_F(ProfileManagerTest, ClearDeletesTheDocumentAndTheNextSaveWritesItAgain) {
  Store(55, 66);
  UserProfileManager* manager = MakeManager();
  Enter("scn_startup");
  manager->SaveUserProfile();
  // Taken after a save, because the text put in by Store is partial and would not equal a saved
  // one.
  const std::string before = Stored();
  LogCapture log;
  manager->ClearUserProfile();
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));
  EXPECT_EQ(Score().experience, 55);
  manager->SaveUserProfile();
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(log.Contains("[USERPROFILE] Cleared experience and rating remotely"));
  EXPECT_EQ(AccountValue("experience"), 55);  // the save after the clear came last
}

TEST_F(ProfileManagerTest, ObserversAreToldAtRegistrationAndAfterEveryLoadInOrder) {
  UserProfileManager* manager = MakeManager();
  std::vector<int> order;
  struct Tagged : IUserProfileCallbacks {
    Tagged(std::vector<int>* o, int t) : order(o), tag(t) {}
    std::vector<int>* order;
    int tag;
    void OnUserProfileChanged() override { order->push_back(tag); }
  } a(&order, 1), b(&order, 2);
  manager->AddCallbackTarget(&a);
  EXPECT_EQ(order, std::vector<int>{1});  // before AddCallbackTarget returned
  manager->AddCallbackTarget(&b);
  manager->AddCallbackTarget(&a);
  order.clear();
  // Loads the profile directly, past the manager, which still hears of it through onLoaded.
  manager->userProfile->Load();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
  manager->RemoveCallbackTarget(&a);
  order.clear();
  manager->userProfile->Load();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  // Both observers are locals and the manager holds bare pointers to them, so neither may stay
  // registered past this scope.
  manager->RemoveCallbackTarget(&a);
  manager->RemoveCallbackTarget(&b);
}

TEST_F(ProfileManagerTest, ANewNameIsScreenedAndOnlyTheScreenedOrGeneratedNameGoesAnywhere) {
  services->AddComponent<ProfanityFilter>();
  UserProfileManager* manager = MakeManager();
  facade->signedIn = true;
  facade->userName = "account";
  party->Join("p1", "leader", {"leader", party->userId});
  party->ready = true;
  struct Case {
    const char* typed;
    const char* stored;  // null: a generated name
  };
  const Case cases[] = {
      {"Renée Star", "Rene Star"},  // cleaned: the raw text is not what is kept
      {"Bob the Kicker", "Bob the Kicker"},
      {"ab", nullptr},
      {"   ", nullptr},
      {"", nullptr},
      {"heckler", nullptr},  // holds a listed word
      {"Zoé", nullptr},      // two characters once cleaned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string name = UserProfileManager::TryUpdateUsername(c.typed);
    if (c.stored) {
      EXPECT_EQ(name, c.stored);
    } else {
      EXPECT_NE(name, c.typed);
      EXPECT_GT(CodePointCount(name), 2);
    }
    EXPECT_EQ(UserProfileManager::Customization()->username, name);
    EXPECT_EQ(facade->userName, name);
    ASSERT_NE(party->customUserData.Get("Username"), nullptr);
    EXPECT_EQ(*party->customUserData.Get("Username"), name);
    ASSERT_FALSE(party->sent.empty());
    EXPECT_EQ(party->sent.back(), (std::pair<std::string, engine::Json>("Username", name)));
  }
  // One call for each of the seven cases: a generated name goes to the account as well.
  EXPECT_EQ(facade->saveUserDataCalls, 7);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 0);  // not saved
  (void)manager;
}

// A component of the match scene that asks for a save when it goes.
struct SaveOnDestroy : engine::Component {
  // The manager survives scene loads, so Instance still finds it while the old scene's objects are
  // destroyed.
  void OnDestroy() override { UserProfileManager::Instance()->RequestSave(); }
};

TEST_F(ProfileManagerTest, RequestsShareOneSaveAtTheEndOfTheFrameAtASceneChangeAndBeforeAQuit) {
  UserProfileManager* manager = MakeManager();
  Enter("scn_field_basic");
  for (int i = 0; i < 3; ++i) manager->RequestSave();
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 0);
  engine_.Step(0.01f);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);

  {
    // No Step since the last save, so the frame count still matches the one LateUpdate noted, and
    // the closing batch has to save by itself.
    UserProfileManager::SaveBatch batch;
    for (int i = 0; i < 3; ++i) manager->RequestSave();
    EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
  }
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 2);  // the batch closed after this frame's LateUpdate

  engine::Object::Create("Granter")->AddComponent<SaveOnDestroy>();
  engine::Object::Create("Granter")->AddComponent<SaveOnDestroy>();
  ASSERT_TRUE(engine::SceneManager::LoadScene("scn_mainmenu"));
  engine_.Step(0.01f);  // the scene change destroys both in its end of frame
  // Two granters, one write: both requests come after LateUpdate and are served together in
  // OnSceneChanged.
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 3);

  manager->RequestSave();
  // No frame runs between the request and the quit, so it is left to OnApplicationQuit to serve
  // it.
  engine_.RaiseQuit();
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 4);
}

}  // namespace
}  // namespace ts
