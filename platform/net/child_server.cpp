/*
 * Runs a server program as a child process in a services folder. Start() settles the folder, runs
 * the program's init to completion and then calls Serve(), which launches the server and takes the
 * ports from its ready line. Restart() calls Serve() again on the same folder, so the folder, the
 * admin path and the collected log outlive a single process.
 */
#include "platform/net/child_server.h"

#include <cstdlib>
#include <filesystem>

#include "platform/net/admin_socket.h"

namespace net {

engine::Result<std::unique_ptr<ChildServer>> ChildServer::Start(ChildServerOptions options) {
  std::unique_ptr<ChildServer> server(new ChildServer());
  server->options_ = std::move(options);
  server->services_ = server->options_.services;
  if (server->services_.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/turfstorm-services-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) return engine::Error{"cannot make a services folder"};
    server->services_ = pattern;
    // Set only for a folder made here; a folder given by the caller stays when the object goes.
    server->ownsServices_ = true;
  }
  server->admin_ = server->services_ + "/admin.sock";
  engine::ChildOptions init;
  init.program = server->options_.program;
  init.args = {"init", "--services", server->services_};
  init.env = server->options_.env;
  auto code = engine::ChildProcess::Run(init);
  if (!code.ok()) return code.error();
  if (code.value() != 0) return engine::Error{server->options_.program + " init exited with code " + std::to_string(code.value())};
  auto served = server->Serve();
  if (!served.ok()) return served.error();
  return server;
}

ChildServer::~ChildServer() {
  // The process object goes before the folder its program was started on.
  process_.reset();
  if (ownsServices_) {
    std::error_code ec;
    std::filesystem::remove_all(services_, ec);
  }
}

engine::Result<void> ChildServer::Serve() {
  // The old process object holds its stderr text, so the text must be saved before the reset.
  if (process_) earlierLogs_ += process_->Stderr();
  process_.reset();
  engine::ChildOptions serve;
  serve.program = options_.program;
  serve.args = {"serve", "--settings", services_ + "/" + options_.settings, "--admin", admin_};
  for (const auto& arg : options_.serveArgs) serve.args.push_back(arg);
  serve.env = options_.env;
  auto started = engine::ChildProcess::Start(serve);
  if (!started.ok()) return started.error();
  process_ = std::move(started.value());
  // Text that is not JSON parses to a discarded value, which the is_object() test below turns into
  // an error.
  auto line = nlohmann::json::parse(process_->readyLine(), nullptr, false);
  if (!line.is_object() || !line.contains("ports") || !line["ports"].is_object())
    return engine::Error{options_.program + ": not a ready line: " + process_->readyLine()};
  // A restarted server may report other ports, so none are carried over.
  ports_.clear();
  for (const auto& [name, port] : line["ports"].items()) {
    if (port.is_number_integer()) ports_[name] = port.get<int>();
  }
  return {};
}

engine::Result<void> ChildServer::Restart() { return Serve(); }

int ChildServer::port(const std::string& name) const {
  auto found = ports_.find(name);
  // An unknown name gives 0, not an error; Url() would then contain port 0.
  return found == ports_.end() ? 0 : found->second;
}

std::string ChildServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

engine::Result<nlohmann::json> ChildServer::Admin(const nlohmann::json& command) const {
  return AdminSocket::Call(admin_, command);
}

std::string ChildServer::Log() const { return earlierLogs_ + (process_ ? process_->Stderr() : ""); }

}  // namespace net
