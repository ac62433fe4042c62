#include "platform/engine/json.h"

namespace engine {

Result<Json> ParseJson(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    return Error{std::string("malformed JSON: ") + e.what()};
  }
}

std::string DumpJson(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";  // not reached with the replacing handler
  }
}

}  // namespace engine
