/*
 * Builds the JSON announcement as a string, then sends it to stdout in one write and flushes it.
 */
#include "platform/net/ready_line.h"

#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace net {

std::string ReadyLine(const std::string& server, const std::map<std::string, int>& ports) {
  // In this member order, for people reading it.
  nlohmann::ordered_json line = {{"server", server}, {"pid", static_cast<int>(getpid())}, {"ports", ports}};
  return line.dump();
}

void PrintReadyLine(const std::string& server, const std::map<std::string, int>& ports) {
  std::string line = ReadyLine(server, ports) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  // A piped stdout is normally block-buffered, so without this the line could stay in the process.
  std::fflush(stdout);
}

}  // namespace net
