// LocalTurfstormClient: the in-memory stand-in for the match client, with a
// scripted room that tests set field by field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/turfstorm_client.h"

namespace ts {

struct LocalRelayClient final : RelayClient {
  bool inRoom = false;
  std::string roomName;
  bool visible = false;
  std::optional<int32_t> matchCounter;
  std::string region;

  bool InRoom() const override { return inRoom; }
  std::string RoomName() const override { return inRoom ? roomName : std::string(); }
  bool RoomIsVisible() const override { return inRoom && visible; }
  std::optional<int32_t> RoomMatchCounter() const override { return inRoom ? matchCounter : std::nullopt; }
  std::string Region() const override { return region; }
};

class LocalTurfstormClient final : public TurfstormClient {
 public:
  struct Leave {
    bool goToMainMenu;
    bool immediate;
  };

  LocalRelayClient room;
  // Set while a game runs.
  const sim::Frame* runningFrame = nullptr;
  std::vector<Leave> leaves;

  RelayClient* QClient() override { return &room; }
  const sim::Frame* RunningGameFrame() const override { return runningFrame; }

 protected:
  void DoLeaveRoom(bool goToMainMenu, bool immediate) override {
    leaves.push_back({goToMainMenu, immediate});
    room.inRoom = false;
    runningFrame = nullptr;
  }
};

}  // namespace ts
