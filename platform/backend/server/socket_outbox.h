// Outbox: the frames one realtime step sends, in the order the server
// decided: events to sessions and the caller's reply among them. The realtime
// server writes them out in this order, so each session sees them so.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace backend::server {

class Outbox {
 public:
  struct Frame {
    std::string sessionId;
    std::string text;
  };

  // `rid` is the request's id as it came (a text or a number); a step with
  // no caller (a disconnect, a notice) has none.
  Outbox(std::string caller = {}, nlohmann::json rid = nullptr) : caller_(std::move(caller)), rid_(std::move(rid)) {}

  void Event(const std::string& sessionId, const nlohmann::json& event) { frames_.push_back({sessionId, event.dump()}); }
  // One event to many sessions, written out once.
  template <class Sessions>
  void EventToAll(const Sessions& sessionIds, const nlohmann::json& event) {
    std::string text = event.dump();
    for (const auto& id : sessionIds) frames_.push_back({id, text});
  }
  void Reply(const nlohmann::json& ok = nlohmann::json::object()) {
    frames_.push_back({caller_, nlohmann::json{{"rid", rid_}, {"ok", ok}}.dump()});
  }

  const std::string& caller() const { return caller_; }
  const nlohmann::json& rid() const { return rid_; }
  std::vector<Frame>& frames() { return frames_; }

 private:
  std::string caller_;
  nlohmann::json rid_;
  std::vector<Frame> frames_;
};

}  // namespace backend::server
