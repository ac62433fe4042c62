// ShareSheet: hands a text or a file to the device's share sheet. The call
// answers where the shared copy went, or why it failed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace engine {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  static ShareSheet& Instance();
  static void SetInstance(std::unique_ptr<ShareSheet> sheet);

  virtual Result<std::string> ShareText(std::string_view text) = 0;
  virtual Result<std::string> ShareFile(const std::string& path) = 0;
};

}  // namespace engine
