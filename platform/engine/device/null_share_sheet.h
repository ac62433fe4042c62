// NullShareSheet: keeps every share and answers what the test scripted
// (by default "null-share-<n>").
#pragma once

#include <deque>
#include <vector>

#include "platform/engine/device/share_sheet.h"

namespace engine {

class NullShareSheet final : public ShareSheet {
 public:
  struct Share {
    bool file = false;
    std::string content;  // the text, or the file's path
  };

  const std::vector<Share>& shares() const { return shares_; }
  // The answers of the next shares, first in first out.
  void Script(Result<std::string> answer) { answers_.push_back(std::move(answer)); }

  Result<std::string> ShareText(std::string_view text) override { return Answer(Share{false, std::string(text)}); }
  Result<std::string> ShareFile(const std::string& path) override { return Answer(Share{true, path}); }

 private:
  Result<std::string> Answer(Share share) {
    shares_.push_back(std::move(share));
    if (answers_.empty()) return "null-share-" + std::to_string(shares_.size());
    Result<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::vector<Share> shares_;
  std::deque<Result<std::string>> answers_;
};

}  // namespace engine
