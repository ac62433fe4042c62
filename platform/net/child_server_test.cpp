/*
 * Runs ChildServer against a small shell script in place of a real server, and follows it through
 * start, kill, restart and removal, then through a start that fails. The script's fixed ports and
 * its stderr line let the test see what was read and which arguments were passed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/test_support.h"
#include "platform/net/child_server.h"

namespace net {
namespace {

// A stand-in server: `init` writes a settings file, `serve` prints a ready
// line naming the settings it was given and then waits.
const char* kScript = R"(#!/bin/sh
if [ "$1" = init ]; then
  mkdir -p "$3/fake" && echo '{}' > "$3/fake/settings.json" && exit 0
fi
[ -f "$3" ] || { echo "no settings $3" >&2; exit 2; }
echo "serving $5" >&2
echo "{\"server\":\"fake\",\"pid\":$$,\"ports\":{\"http\":4321,\"admin\":7}}"
exec sleep 30
)";

TEST(ChildServerTest, InitsFreshServicesServesAndRestartsOnThem) {
  engine::testing::TempDir dir;
  std::string program = dir / "fake-server";
  std::ofstream(program) << kScript;
  // The script must be executable to be started as a program.
  chmod(program.c_str(), 0700);

  auto started = ChildServer::Start({.program = program, .settings = "fake/settings.json"});
  ASSERT_TRUE(started.ok()) << started.error().message;
  ChildServer& server = *started.value();
  EXPECT_EQ(server.port(), 4321);
  EXPECT_EQ(server.port("admin"), 7);
  EXPECT_EQ(server.Url("/health"), "http://127.0.0.1:4321/health");
  // A copy, since the path is still needed after the server object is gone.
  std::string services = server.services();
  EXPECT_TRUE(std::filesystem::exists(services + "/fake/settings.json"));
  // The script echoes its fifth argument, the value after --admin.
  EXPECT_NE(server.Log().find("serving " + services + "/admin.sock"), std::string::npos);

  pid_t first = server.process().pid();
  EXPECT_EQ(server.process().Kill(), 128 + SIGKILL);
  ASSERT_TRUE(server.Restart().ok());
  EXPECT_NE(server.process().pid(), first);
  // The log keeps the earlier run's lines too.
  std::string log = server.Log();
  // The first and last match differ only if the word occurs at least twice, once per run.
  EXPECT_NE(log.find("serving"), log.rfind("serving"));

  started.value().reset();
  EXPECT_FALSE(std::filesystem::exists(services));

  // init writes fake/settings.json, so serve finds no missing.json, complains on stderr and exits
  // with 2. That complaint must reach the error message.
  auto broken = ChildServer::Start({.program = program, .settings = "missing.json"});
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().message.find("no settings"), std::string::npos) << broken.error().message;
}

}  // namespace
}  // namespace net
