// The ready line: the first line a server writes to stdout once it listens,
// {"server":NAME,"pid":N,"ports":{...}}, which whoever started it waits for.
#pragma once

#include <map>
#include <string>

namespace net {

std::string ReadyLine(const std::string& server, const std::map<std::string, int>& ports);
// Writes the line and a newline to stdout and flushes it.
void PrintReadyLine(const std::string& server, const std::map<std::string, int>& ports);

}  // namespace net
