// The device services' desktop back ends (and the null ones the other
// layers' tests script), each against what a player or a test sees.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/device/app_review.h"
#include "platform/engine/device/desktop_app_review.h"
#include "platform/engine/device/desktop_device.h"
#include "platform/engine/device/desktop_haptics.h"
#include "platform/engine/device/desktop_notification_permission.h"
#include "platform/engine/device/desktop_share_sheet.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_app_review.h"
#include "platform/engine/device/null_device.h"
#include "platform/engine/device/null_haptics.h"
#include "platform/engine/device/null_notification_permission.h"
#include "platform/engine/device/null_share_sheet.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/screen.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable while it lives ("" or nullptr unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the string getenv points to may change once the variable is
    // set again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value && *value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back what the constructor found. Nested scopes on one variable work because the inner one
  // is destroyed first and restores the outer one's value.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty when the variable was unset before, which the destructor must tell apart from a variable
  // set to "".
  std::optional<std::string> old_;
};

// Reads in binary, so the comparisons below see the exact bytes. A file that can't be opened reads
// as "".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Holds as many entries as kHapticPresetCount; a preset added to the enum is tested only once it
// is listed here too.
const HapticPreset kPresets[] = {HapticPreset::Selection,   HapticPreset::Success,      HapticPreset::Failure,
                                 HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::RigidImpact,
                                 HapticPreset::SoftImpact};

// Checks two services, as each has a slot of its own but both must follow the same variable.
TEST(DeviceServicesTest, TheBackendFollowsTurfstormDevices) {
  struct Row {
    const char* value;
    bool null;
  } rows[] = {{"null", true}, {"desktop", false}, {"", false}};
  for (const Row& row : rows) {
    ScopedEnv env("TURFSTORM_DEVICES", row.value);
    // A slot keeps the instance made at its first use, so both are emptied after the variable is
    // set; otherwise the first row's back end would answer for the later rows.
    Haptics::SetInstance(nullptr);
    ShareSheet::SetInstance(nullptr);
    EXPECT_EQ(dynamic_cast<NullHaptics*>(&Haptics::Instance()) != nullptr, row.null) << row.value;
    EXPECT_EQ(dynamic_cast<NullShareSheet*>(&ShareSheet::Instance()) != nullptr, row.null) << row.value;
  }
  // The variable has its former value again here, so the next use of either service picks its back
  // end from that.
  Haptics::SetInstance(nullptr);
  ShareSheet::SetInstance(nullptr);
}

TEST(DeviceServicesTest, OneSwitchSilencesEveryPreset) {
  DesktopHaptics desktop;
  NullHaptics null;
  LogCapture log;
  EXPECT_TRUE(desktop.IsEnabled());
  for (HapticPreset p : kPresets) {
    desktop.Play(p);
    null.Play(p);
  }
  for (HapticPreset p : kPresets) {
    EXPECT_EQ(desktop.count(p), 1) << HapticPresetName(p);
    EXPECT_EQ(log.Count("[Haptics] " + std::string(HapticPresetName(p))), 1);
  }
  // The null back end logs nothing that is checked here; it keeps a list of what was played.
  EXPECT_EQ(null.played().size(), std::size(kPresets));

  // The switch is a member of each Haptics object, so both must be turned off.
  desktop.SetEnabled(false);
  null.SetEnabled(false);
  // The first round's records are dropped, so anything found after the second round was played
  // while switched off. The desktop counts have no reset and are expected to stay at 1.
  null.Clear();
  log.Clear();
  for (HapticPreset p : kPresets) {
    desktop.Play(p);
    null.Play(p);
  }
  EXPECT_FALSE(desktop.IsEnabled());
  EXPECT_TRUE(null.played().empty());
  EXPECT_EQ(log.Count("[Haptics]"), 0);
  for (HapticPreset p : kPresets) EXPECT_EQ(desktop.count(p), 1);
}

// Gives each test its own data folder and sheet. Unsetting TURFSTORM_EXPORTS_DIR keeps a value
// from the surrounding environment from sending the exports elsewhere.
class ShareTest : public ::testing::Test {
 protected:
  testing::ScopedDataDir data_;
  ScopedEnv exports_{"TURFSTORM_EXPORTS_DIR", nullptr};
  DesktopShareSheet sheet_;
};

TEST_F(ShareTest, ATextBecomesATxtInTheExportsFolder) {
  LogCapture log;
  // The line break and the "../../etc" must stay content: they may not shape the file's name or
  // folder.
  const std::string text = "Let's play Turfstorm! Here's the room code: K3X9\n../../etc";
  auto shared = sheet_.ShareText(text);
  ASSERT_TRUE(shared.ok()) << shared.error().message;
  const fs::path path = shared.value();
  EXPECT_EQ(path.parent_path(), fs::path(data_.dir().path()) / "exports");
  EXPECT_EQ(path.extension(), ".txt");
  EXPECT_EQ(path.filename().string().rfind("share-", 0), 0u);
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_TRUE(log.Contains("[Share] Exported " + path.string()));
  // A second share straight after the first may fall within the same time stamp, and must still
  // get another name.
  auto second = sheet_.ShareText("again");
  ASSERT_TRUE(second.ok());
  EXPECT_NE(second.value(), shared.value());
  // Two entries for two shares also shows that no temporary file stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 2);
}

TEST_F(ShareTest, AFileIsCopiedUnderTheSheetsOwnName) {
  // The name holds spaces, a semicolon and an upper-case extension. Of all this only the extension
  // may reach the exported name, in lower case.
  const std::string source = data_.dir() / "clips/my clip;rm -rf.MP4";
  fs::create_directories(fs::path(source).parent_path());
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end: 2 control bytes + 10 characters = 12. The temporary stream closes at the end of the
  // statement, so the file is complete before it is shared.
  std::ofstream(source, std::ios::binary) << std::string("\0\1clip bytes", 12);
  struct Row {
    const char* exports_dir;  // nullptr: the data folder's exports/
  } rows[] = {{nullptr}, {"elsewhere"}};
  for (const Row& row : rows) {
    std::string dir = row.exports_dir ? data_.dir() / row.exports_dir : data_.dir() / "exports";
    // Neither folder has been made at this point, so the sheet has to create it.
    ScopedEnv env("TURFSTORM_EXPORTS_DIR", row.exports_dir ? dir.c_str() : nullptr);
    auto shared = sheet_.ShareFile(source);
    ASSERT_TRUE(shared.ok()) << shared.error().message;
    const fs::path path = shared.value();
    EXPECT_EQ(path.parent_path(), fs::path(dir));
    EXPECT_EQ(path.extension(), ".mp4");
    // "clip" is part of the source's name, so finding it here would mean the name was taken over.
    EXPECT_EQ(path.filename().string().find("clip"), std::string::npos);
    EXPECT_EQ(ReadFile(path), ReadFile(source));
  }
  EXPECT_TRUE(fs::exists(source));  // never moved or deleted
}

TEST_F(ShareTest, FailuresAnswerAnErrorAndLeaveNoFile) {
  auto missing = sheet_.ShareFile(data_.dir() / "no-such.mp4");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("no file"), std::string::npos);
  EXPECT_FALSE(sheet_.ShareFile(data_.dir().path()).ok());  // a folder
  EXPECT_FALSE(sheet_.ShareFile("").ok());

  // An exports folder that cannot be written to.
  const std::string locked = data_.dir() / "locked";
  fs::create_directories(locked);
  // 0500 lets the owner list and enter the folder but not create files in it.
  chmod(locked.c_str(), 0500);
  ScopedEnv env("TURFSTORM_EXPORTS_DIR", locked.c_str());
  if (access(locked.c_str(), W_OK) != 0) {  // root writes anywhere
    EXPECT_FALSE(sheet_.ShareText("text").ok());
    EXPECT_TRUE(fs::is_empty(locked));
  }
  // Gives the owner write access again before the fixture is torn down.
  chmod(locked.c_str(), 0700);

  NullShareSheet null;
  // The scripted error answers one share. The next succeeds as "null-share-2", so the failed one
  // was counted and recorded too.
  null.Script(Error{"cancelled"});
  EXPECT_FALSE(null.ShareText("a").ok());
  EXPECT_EQ(null.ShareFile("b.mp4").value(), "null-share-2");
  ASSERT_EQ(null.shares().size(), 2u);
  EXPECT_TRUE(null.shares()[1].file);
}

TEST(DeviceServicesTest, TheStorePageIsLoggedWithThePackageIdentifier) {
  LogCapture log;
  DesktopAppReview review;
  review.OpenStorePage();
  review.RequestReview();
  EXPECT_EQ(AppReview::StoreAddress(), "market://details?id=com.quillfern.turfstorm");
  EXPECT_TRUE(log.Contains("[Review] Store page: market://details?id=com.quillfern.turfstorm"));
  EXPECT_TRUE(log.Contains("[Review] Review requested for com.quillfern.turfstorm"));
  // Opening the store page must not count as a review request; the two have separate counters.
  NullAppReview null;
  null.OpenStorePage();
  EXPECT_EQ(null.storePagesOpened(), 1);
  EXPECT_EQ(null.reviewsRequested(), 0);
}

// Takes its engine from EngineTest, because a permission answer is posted to the main thread and
// arrives when engine_ steps.
class PermissionTest : public testing::EngineTest {};

TEST_F(PermissionTest, ARequestIsPendingThenAnsweredInTheNextFrame) {
  struct Row {
    const char* scripted;
    PermissionStatus answer;
    bool rationale;
  } rows[] = {
      {nullptr, PermissionStatus::Allowed, false},
      {"allowed", PermissionStatus::Allowed, false},
      {"denied", PermissionStatus::Denied, true},
      {"never", PermissionStatus::DeniedDontAskAgain, false},
  };
  for (const Row& row : rows) {
    ScopedEnv env("TURFSTORM_NOTIFICATION_PERMISSION", row.scripted);
    // Clears the answer stored by the row before, which would otherwise be read as this row's
    // starting status.
    Preferences::DeleteAll();
    DesktopNotificationPermission permission;
    EXPECT_EQ(permission.Status(), PermissionStatus::NotRequested);
    permission.Request();
    EXPECT_EQ(permission.Status(), PermissionStatus::RequestPending);
    permission.Request();  // while pending: nothing more
    // Runs the posted answer; until then Status reads RequestPending.
    engine_.Step(1 / 60.f);
    EXPECT_EQ(permission.Status(), row.answer) << (row.scripted ? row.scripted : "-");
    EXPECT_EQ(permission.ShouldShowRationale(), row.rationale);
    EXPECT_EQ(Preferences::GetInt(DesktopNotificationPermission::kPreference, -1), static_cast<int>(row.answer));
    // Kept: a new service (a new run) reads the stored answer.
    Preferences::Close();
    DesktopNotificationPermission later;
    EXPECT_EQ(later.Status(), row.answer);
    // Asked again only after a plain denial.
    later.Request();
    // Both sides are true for the "denied" row and false for the others: after Allowed or
    // DeniedDontAskAgain, Request returns without posting.
    EXPECT_EQ(later.Status() == PermissionStatus::RequestPending, row.answer == PermissionStatus::Denied);
    // Delivers the answer to the "denied" row's second request, so none is left queued when the
    // next row begins.
    engine_.Step(1 / 60.f);
  }

  // The last row left DeniedDontAskAgain in the preferences, so this also shows that "blocked"
  // wins over a stored answer.
  ScopedEnv blocked("TURFSTORM_NOTIFICATION_PERMISSION", "blocked");
  DesktopNotificationPermission permission;
  EXPECT_EQ(permission.Status(), PermissionStatus::Blocked);
  permission.Request();
  EXPECT_EQ(permission.Status(), PermissionStatus::Blocked);

  // A service gone before its answer: the answer is dropped.
  ScopedEnv allowed("TURFSTORM_NOTIFICATION_PERMISSION", "allowed");
  Preferences::DeleteAll();
  auto gone = std::make_unique<DesktopNotificationPermission>();
  gone->Request();
  // Destroys the shared State between request and answer, so the posted task finds its weak
  // pointer expired and stores nothing.
  gone.reset();
  engine_.Step(1 / 60.f);
  EXPECT_FALSE(Preferences::HasKey(DesktopNotificationPermission::kPreference));

  NullNotificationPermission null;
  null.SetAnswer(PermissionStatus::Denied);
  // The null service answers within Request itself, with no step of the engine.
  null.Request();
  EXPECT_EQ(null.Status(), PermissionStatus::Denied);
  EXPECT_EQ(null.requests(), 1);
}

TEST(DeviceServicesTest, TheSafeAreaTakesInsetsFromTheEnvironment) {
  Screen::SetSize(1280, 720);
  // The third data row works out as x = 10, y = 20, width 1280 - 10 - 30 = 1240 and height 720 -
  // 20 - 40 = 660; spaces around numbers are allowed. Malformed rows expect the full screen, and
  // the last row has insets that together exceed the height.
  struct Row {
    const char* value;
    Rect area;
    bool warns;
  } rows[] = {
      {nullptr, {0, 0, 1280, 720}, false},
      {"0,40,0,60", {0, 40, 1280, 620}, false},
      {" 10, 20 ,30,40", {10, 20, 1240, 660}, false},
      {"0,40,0", {0, 0, 1280, 720}, true},
      {"0,40,0,60,1", {0, 0, 1280, 720}, true},
      {"a,b,c,d", {0, 0, 1280, 720}, true},
      {"0,-5,0,0", {0, 0, 1280, 720}, true},
      {"0,700,0,100", {0, 700, 1280, 0}, false},
  };
  for (const Row& row : rows) {
    ScopedEnv env("TURFSTORM_SAFE_AREA", row.value);
    // A new device has no remembered warning, so each row's count starts from nothing.
    Device::SetInstance(std::make_unique<DesktopDevice>());
    LogCapture log;
    // The area is read three times to show that a malformed value is warned about once, not at
    // each read.
    for (int i = 0; i < 3; ++i) {
      Rect area = Device::safeArea();
      EXPECT_EQ(area.x, row.area.x) << row.value;
      EXPECT_EQ(area.y, row.area.y) << row.value;
      EXPECT_EQ(area.width, row.area.width) << row.value;
      EXPECT_EQ(area.height, row.area.height) << row.value;
    }
    EXPECT_EQ(log.Count("TURFSTORM_SAFE_AREA"), row.warns ? 1 : 0) << row.value;
  }
  auto null = std::make_unique<NullDevice>();
  null->SetSafeArea(Rect{5, 6, 7, 8});
  Device::SetInstance(std::move(null));
  EXPECT_EQ(Device::safeArea().width, 7);
  // Drops the scripted device, so a later use makes a fresh one.
  Device::SetInstance(nullptr);
}

}  // namespace
}  // namespace engine
