// relay-probe: reads commands as JSON lines on stdin (see
// platform/relay/testing/relay_probe.h) and prints what the client does as
// JSON lines on stdout. The first line, {"probe":"ready","pid":N}, is its
// ready line. It ends at the end of its input.
#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "platform/relay/enet_client.h"
#include "platform/relay/testing/relay_probe.h"

int main() {
  relay::testing::RelayProbe probe(std::make_unique<relay::EnetClient>(), [](const nlohmann::json& line) {
    std::cout << line.dump() << std::endl;
  });
  std::cout << nlohmann::json{{"probe", "ready"}, {"pid", getpid()}}.dump() << std::endl;
  std::string pending;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 5) > 0) {
      char buffer[4096];
      ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) return 0;
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        probe.Command(pending.substr(0, end));
    }
    probe.Tick();
  }
}
