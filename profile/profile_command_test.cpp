/*
 * Runs the profile command as a user would, one call after another on the same temporary data
 * folder, and checks both the printed text and the stored preferences. RunCommand captures the
 * output and closes the preferences after each run, so that the next command opens them again.
 * Each test has its own folder, so no profile passes from one to another.
 */
#include "profile/profile_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/engine/json_record.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"
#include "profile/user_data.h"
#include "profile/user_profile.h"

namespace ts {
namespace {

// Expects exit status 0 unless told otherwise and returns only what went to out; error messages go
// to the real stderr.
std::string RunCommand(ProfileCommand::Action action, std::string name = {}, int status = 0) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_EQ(RunProfileCommand({action, std::move(name)}, out, stderr), status);
  // The memory stream sets text and size only on a flush or close, so it is closed before they are
  // read. The buffer then belongs to the caller, who has to free it.
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  engine::Preferences::Close();
  return result;
}

TEST(ProfileCommand, ShowRenameAndResetOnAFreshDataFolder) {
  engine::testing::ScopedDataDir data;
  const std::string fresh = RunCommand(ProfileCommand::Action::Show);
  // rfind with position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(fresh.rfind("profile: new, not saved yet\n{\"version\":\"0\",", 0), 0u) << fresh;
  EXPECT_NE(fresh.find("level: 0 of 50 (experience 0, 0 into the level of 500)"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("rank: Rookie I (rating 0, rank 1 of 8)"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("badges: Assist 0, Goal 0,"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("unlocked: emotes "), std::string::npos) << fresh;
  // Showing a new profile must not save it.
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));

  const std::string renamed = RunCommand(ProfileCommand::Action::Rename, "ab");
  auto stored = engine::FromJson<UserData>(engine::Preferences::GetString(UserProfile::kSaveKey));
  ASSERT_TRUE(stored.ok());
  // The stored name is not known in advance, so it is read back and the printed line is checked
  // against it.
  const std::string name = stored.value().customization->username;
  EXPECT_NE(name, "ab");
  EXPECT_EQ(renamed, "user name: " + name + " (screened from the name given)\n");
  EXPECT_NE(RunCommand(ProfileCommand::Action::Show).find("profile:\n{\"version\":\"0\""), std::string::npos);

  RunCommand(ProfileCommand::Action::Reset);
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));
}

// Show prints the profile as loaded, with its repairs, and writes nothing
// but the one copy of an unreadable text, however often it runs.
TEST(ProfileCommand, ShowPrintsTheRepairedProfileAndKeepsAnUnreadableTextOnce) {
  engine::testing::ScopedDataDir data;
  // Three faults in one readable text: a tab inside the name and two negative numbers. They are
  // repaired as it loads, giving "Bob", 0 and 0, and the text is not treated as unreadable.
  engine::Preferences::SetString(UserProfile::kSaveKey,
                                 R"({"customization":{"username":"Bo\tb"},"score":{"experience":-9,"rating":-1}})");
  ASSERT_TRUE(engine::Preferences::Save());
  const std::string repaired = RunCommand(ProfileCommand::Action::Show);
  EXPECT_NE(repaired.find("\"username\":\"Bob\""), std::string::npos) << repaired;
  EXPECT_NE(repaired.find("\"experience\":0,\"rating\":0}"), std::string::npos) << repaired;
  EXPECT_NE(repaired.find("repaired at load (stored by the next save): The stored rating -1 is below 0; set to 0"),
            std::string::npos)
      << repaired;
  EXPECT_NE(repaired.find("user name: Bob\n"), std::string::npos) << repaired;

  // 4096 opening braces with none closed can never parse, and the length makes a shortened copy
  // show up in the comparison below.
  const std::string torn = std::string(4096, '{');
  engine::Preferences::SetString(UserProfile::kSaveKey, torn);
  ASSERT_TRUE(engine::Preferences::Save());
  engine::Preferences::Close();
  std::string first;
  for (int run = 0; run < 5; ++run) {
    const std::string shown = RunCommand(ProfileCommand::Action::Show);
    if (run == 0) first = shown;
    EXPECT_EQ(shown.rfind("profile: the stored text could not be read (", 0), 0u) << shown;
    // The first run makes the copy, so only the four after it may say "(kept before)".
    EXPECT_EQ(shown.find("(kept before)") != std::string::npos, run > 0) << shown;
  }
  const auto copies = engine::Preferences::KeysWithPrefix(UserProfile::kCorruptKeyPrefix);
  ASSERT_EQ(copies.size(), 1u);
  // The semicolon follows the closing quote directly, which shows that the first run did not print
  // "(kept before)".
  EXPECT_NE(first.find("it is kept as \"" + copies[0] + "\"; a new profile:\n{\"version\":\"0\""), std::string::npos)
      << first;
  EXPECT_EQ(engine::Preferences::GetString(copies[0]), torn);
  EXPECT_EQ(engine::Preferences::GetString(UserProfile::kSaveKey), torn) << "show saves nothing";
  // An empty prefix lists all keys: the unreadable text and its single copy, even after five runs.
  EXPECT_EQ(engine::Preferences::KeysWithPrefix("").size(), 2u);
}

TEST(ProfileCommand, RenameSavesThroughTheManagerAndRefusesControlCharacters) {
  engine::testing::ScopedDataDir data;
  {
    engine::LogCapture log;
    EXPECT_EQ(RunCommand(ProfileCommand::Action::Rename, "Striker"), "user name: Striker\n");
    EXPECT_TRUE(log.Contains("[UserProfileManager] Saving user profile"));
  }
  // Each of these must give status 2 and leave out empty.
  for (const char* name : {"Strik\ner", "Tab\tName", "Esc\x1b[2J"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunCommand(ProfileCommand::Action::Rename, name, 2), "");
  }
  auto stored = engine::FromJson<UserData>(engine::Preferences::GetString(UserProfile::kSaveKey));
  ASSERT_TRUE(stored.ok());
  // The name from the first rename is still there, so the refused ones changed nothing.
  EXPECT_EQ(stored.value().customization->username, "Striker");
}

}  // namespace
}  // namespace ts
