// relay-probe [--commands FILE]: reads commands as JSON lines (see
// platform/relay/testing/relay_probe.h) from stdin, or from FILE as lines are
// appended to it, and prints what the client does as JSON lines on stdout.
// The first line, {"pid":N,"probe":"ready"}, is its ready line. It ends at
// the end of stdin, or on SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "platform/relay/enet_client.h"
#include "platform/relay/testing/relay_probe.h"

int main(int argc, char** argv) {
  int input = STDIN_FILENO;
  bool tail = false;
  if (argc == 3 && std::strcmp(argv[1], "--commands") == 0) {
    input = open(argv[2], O_RDONLY | O_CLOEXEC);
    tail = true;
  } else if (argc != 1) {
    std::cerr << "usage: relay-probe [--commands FILE]\n";
    return 2;
  }
  if (input < 0) {
    std::cerr << "relay-probe: cannot read " << argv[2] << "\n";
    return 2;
  }
  relay::testing::RelayProbe probe(std::make_unique<relay::EnetClient>(), [](const nlohmann::json& line) {
    std::cout << line.dump() << std::endl;
  });
  std::cout << nlohmann::json{{"probe", "ready"}, {"pid", getpid()}}.dump() << std::endl;
  std::string pending;
  for (;;) {
    pollfd ready{input, POLLIN, 0};
    if (tail) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a file is always readable
    if (poll(&ready, 1, tail ? 0 : 5) > 0) {
      char buffer[4096];
      ssize_t n = read(input, buffer, sizeof buffer);
      if (n < 0 || (n == 0 && !tail)) return 0;
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        probe.Command(pending.substr(0, end));
    }
    probe.Tick();
  }
}
