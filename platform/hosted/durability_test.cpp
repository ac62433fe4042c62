// What the server acknowledged survives SIGKILL: writers race a kill at a
// random moment, and after each restart every acknowledged value is there.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/hosted/test_client.h"
#include "platform/net/child_server.h"

namespace hosted {
namespace {

using nlohmann::json;

TEST(DurabilityTest, AcknowledgedWritesSurviveSigkill) {
  auto started = net::ChildServer::Start({.program = TURFSTORM_HOSTED_BINARY, .settings = "hosted/settings.json"});
  ASSERT_TRUE(started.ok()) << started.error().message;
  net::ChildServer& server = *started.value();
  std::string device;
  {
    testing::Client setup(server.Url(""));
    setup.RegisterDevice("durable");
    device = setup.device;
  }
  std::mt19937 random(std::random_device{}());
  constexpr int kRuns = 20, kWriters = 8;
  int acknowledgedTotal = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<int> acknowledged(kWriters, 0), attempted(kWriters, 0);
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    std::string base = server.Url("");
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        testing::Client client(base);
        client.device = device;
        for (int value = 1; !killed; ++value) {
          attempted[w] = value;
          auto reply = client.Call("setItemProgress", {{"userId", "durable"}, {"gameId", "g"},
                                                       {"item", "run" + std::to_string(run) + "-" + std::to_string(w)},
                                                       {"progress", value}});
          if (reply.response() != "ok") return;
          acknowledged[w] = value;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 200)(random)));
    EXPECT_EQ(server.process().Kill(), 128 + SIGKILL);
    killed = true;
    for (auto& writer : writers) writer.join();
    auto restarted = server.Restart();
    ASSERT_TRUE(restarted.ok()) << restarted.error().message;

    testing::Client reader(server.Url(""));
    reader.device = device;
    for (int w = 0; w < kWriters; ++w) {
      std::string item = "run" + std::to_string(run) + "-" + std::to_string(w);
      int stored = std::stoi(reader.Call("getItemProgress", {{"userId", "durable"}, {"gameId", "g"}, {"item", item}}).response());
      // Every acknowledged write is there; one in flight may have landed too.
      EXPECT_GE(stored, acknowledged[w]) << "run " << run << " writer " << w;
      EXPECT_LE(stored, attempted[w]) << "run " << run << " writer " << w;
      acknowledgedTotal += acknowledged[w];
    }
  }
  EXPECT_GT(acknowledgedTotal, 0);
}

}  // namespace
}  // namespace hosted
