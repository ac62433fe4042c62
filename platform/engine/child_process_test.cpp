/*
 * Exercises ChildProcess with real /bin/sh scripts: the ready line, the private folder, captured
 * output, exit codes and both ways of ending a child. Each script is chosen so that the process
 * under test is the direct child, the only one that gets signalled. The tests take real time,
 * bounded by short timeouts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/engine/child_process.h"

namespace engine {
namespace {

ChildOptions Shell(const std::string& script, double readyTimeout = 10) {
  ChildOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", script};
  options.readyTimeout = readyTimeout;
  return options;
}

TEST(ChildProcessTest, ReadsTheReadyLineInAPrivateFolderAndStopsByPid) {
  // $$ is the shell's own pid, and exec keeps that pid for sleep, so the printed number must equal
  // pid() and SIGTERM reaches sleep itself.
  auto options = Shell("echo \"{\\\"pid\\\":$$}\"; echo more; echo oops >&2; pwd > where; exec sleep 30");
  options.env = {{"TURFSTORM_CHILD_TEST", "1"}};
  auto started = ChildProcess::Start(options);
  ASSERT_TRUE(started.ok()) << started.error().message;
  auto& child = *started.value();
  EXPECT_EQ(child.readyLine(), "{\"pid\":" + std::to_string(child.pid()) + "}");
  std::string folder = child.folder();
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(child.Running());
  EXPECT_EQ(child.Stop(), 128 + SIGTERM);
  EXPECT_FALSE(child.Running());
  // The logs stay readable after Stop(); only destroying the object, by reset() below, removes the
  // folder.
  EXPECT_NE(child.Stdout().find("more"), std::string::npos);
  EXPECT_NE(child.Stderr().find("oops"), std::string::npos);
  started.value().reset();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ChildProcessTest, ChildWithoutReadyLineFailsWithItsStderr) {
  auto exited = ChildProcess::Start(Shell("echo 'bad settings' >&2; exit 2"));
  ASSERT_FALSE(exited.ok());
  EXPECT_NE(exited.error().message.find("code 2"), std::string::npos) << exited.error().message;
  EXPECT_NE(exited.error().message.find("bad settings"), std::string::npos);

  // The script prints nothing and outlives the 0.2 s limit, which forces the timeout path.
  auto silent = ChildProcess::Start(Shell("exec sleep 30", 0.2));
  ASSERT_FALSE(silent.ok());
  EXPECT_NE(silent.error().message.find("no ready line"), std::string::npos);

  auto code = ChildProcess::Run(Shell("exit 7"));
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(code.value(), 7);
  auto missing = ChildProcess::Run(Shell("exit 0"));
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.value(), 0);
}

TEST(ChildProcessTest, KillEndsAChildThatIgnoresTerm) {
  // The trap is set before "up" is echoed, so once Start() returns SIGTERM is already ignored and
  // Stop() must fall back to SIGKILL after 0.2 s, giving 137.
  auto started = ChildProcess::Start(Shell("trap '' TERM; echo up; while :; do sleep 0.05; done"));
  ASSERT_TRUE(started.ok()) << started.error().message;
  EXPECT_EQ(started.value()->Stop(0.2), 128 + SIGKILL);
}

}  // namespace
}  // namespace engine
