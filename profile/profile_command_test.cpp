#include "profile/profile_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/engine/json_record.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"
#include "profile/user_data.h"
#include "profile/user_profile.h"

namespace ts {
namespace {

std::string RunCommand(ProfileCommand::Action action, std::string name = {}) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_EQ(RunProfileCommand({action, std::move(name)}, out, stderr), 0);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  engine::Preferences::Close();
  return result;
}

TEST(ProfileCommand, ShowRenameAndResetOnAFreshDataFolder) {
  engine::testing::ScopedDataDir data;
  const std::string fresh = RunCommand(ProfileCommand::Action::Show);
  EXPECT_EQ(fresh.rfind("profile: new, not saved yet\n{\"version\":\"0\",", 0), 0u) << fresh;
  EXPECT_NE(fresh.find("level: 0 of 50 (experience 0, 0 into the level of 500)"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("rank: Rookie I (rating 0, rank 1 of 8)"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("badges: Assist 0, Goal 0,"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("unlocked: emotes "), std::string::npos) << fresh;
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));

  const std::string renamed = RunCommand(ProfileCommand::Action::Rename, "ab");
  auto stored = engine::FromJson<UserData>(engine::Preferences::GetString(UserProfile::kSaveKey));
  ASSERT_TRUE(stored.ok());
  const std::string name = stored.value().customization->username;
  EXPECT_NE(name, "ab");
  EXPECT_EQ(renamed, "user name: " + name + " (screened from the name given)\n");
  EXPECT_NE(RunCommand(ProfileCommand::Action::Show).find("profile:\n{\"version\":\"0\""), std::string::npos);

  RunCommand(ProfileCommand::Action::Reset);
  EXPECT_FALSE(engine::Preferences::HasKey(UserProfile::kSaveKey));
}

}  // namespace
}  // namespace ts
