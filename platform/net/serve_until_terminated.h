#pragma once
// The tail every HTTP server program shares once its server runs: the admin
// socket when a path is given, the ready line, serving until SIGTERM, then
// closing the admin socket before the server so no switch lands mid-stop.

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/admin_socket.h"
#include "platform/net/ready_line.h"
#include "platform/net/termination.h"

namespace net {

// `server` offers Admin(command), port() and Stop(). Returns the exit status.
template <typename Server>
int ServeUntilTerminated(const std::string& program, Server& server, const std::string& adminPath) {
  std::unique_ptr<AdminSocket> admin;
  if (!adminPath.empty()) {
    auto opened = AdminSocket::Open(adminPath, [&server](const nlohmann::json& command) { return server.Admin(command); });
    if (!opened.ok()) {
      std::cerr << program << ": " << opened.error().message << "\n";
      return 1;
    }
    admin = std::move(opened.value());
  }
  PrintReadyLine(program, {{"http", server.port()}});
  WaitForTermination();
  admin.reset();
  server.Stop();
  return 0;
}

}  // namespace net
