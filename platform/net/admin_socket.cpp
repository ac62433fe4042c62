/*
 * Holds both ends of a line-based JSON exchange over a Unix socket. Open() binds the socket and
 * starts a thread that takes one client at a time and hands each line to the handler; Call() is
 * the client end, with one connection per command. A pipe links the destructor to the thread: a
 * byte in it ends both poll loops, so the thread can be joined.
 */
#include "platform/net/admin_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace net {

namespace {

engine::Result<sockaddr_un> Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The >= keeps room for the closing zero byte: where sun_path has 108 bytes, the longest path is
  // 107.
  if (path.size() >= sizeof address.sun_path) return engine::Error{"admin socket path too long: " + path};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; otherwise SIGPIPE would by default end the process.
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Bounds what one client can have buffered, 1048576 bytes. It is tested before lines are cut off,
// so several lines arriving together count as one sum.
constexpr std::size_t kLineLimit = 1 << 20;

}  // namespace

engine::Result<std::unique_ptr<AdminSocket>> AdminSocket::Open(const std::string& path, Handler handler) {
  auto address = Address(path);
  if (!address.ok()) return address.error();
  std::unique_ptr<AdminSocket> socket_(new AdminSocket());
  socket_->path_ = path;
  socket_->handler_ = std::move(handler);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return engine::Error{"admin socket: " + std::string(std::strerror(errno))};
  socket_->listener_ = fd;
  struct stat info {};
  // bind() fails on a path that already exists, so a socket left there has to go first.
  if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) unlink(path.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0)
    return engine::Error{"admin socket " + path + ": " + std::strerror(errno)};
  // Comes before listen(), because connecting to a socket that does not listen yet is refused.
  chmod(path.c_str(), 0600);
  if (listen(fd, 8) != 0 || pipe2(socket_->wake_, O_CLOEXEC) != 0)
    return engine::Error{"admin socket " + path + ": " + std::strerror(errno)};
  // Started last, when the listener, the pipe and the handler are all in place. The raw pointer
  // stays valid because the destructor joins the thread.
  socket_->thread_ = std::thread([s = socket_.get()] { s->Serve(); });
  return socket_;
}

AdminSocket::~AdminSocket() {
  if (thread_.joinable()) {
    char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    // The descriptors are closed only after the join, so the thread cannot poll a closed or reused
    // number. A handler still running delays this until it returns.
    thread_.join();
  }
  for (int fd : {listener_, wake_[0], wake_[1]}) {
    if (fd >= 0) close(fd);
  }
  if (!path_.empty()) unlink(path_.c_str());
}

void AdminSocket::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The byte is left unread in the pipe. When Answer() returns because of it, this poll sees it
    // again and ends the thread as well.
    if (fds[1].revents) return;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void AdminSocket::Answer(int client) {
  std::string buffer;
  char chunk[4096];
  for (;;) {
    pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Gives up on a client after 30 seconds of silence, counted anew for each read, since other
    // clients wait while this one is served.
    if (poll(fds, 2, 30000) <= 0 || fds[1].revents) return;
    ssize_t n = recv(client, chunk, sizeof chunk, 0);
    if (n <= 0) return;
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (buffer.size() > kLineLimit) return;
    std::size_t newline;
    // One read can bring several lines or a part of one. From "{}\n{" the first line is answered
    // and "{" stays for the next read.
    while ((newline = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      // With false as the third argument, bad JSON gives a discarded value instead of an
      // exception.
      nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
      nlohmann::json answer;
      if (command.is_discarded() || !command.is_object()) {
        answer = {{"error", "not a JSON object"}};
      } else {
        // An exception that left this thread would end the whole program.
        try {
          answer = handler_(command);
        } catch (const std::exception& e) {
          answer = {{"error", e.what()}};
        }
      }
      if (!WriteAll(client, answer.dump() + "\n")) return;
    }
  }
}

engine::Result<nlohmann::json> AdminSocket::Call(const std::string& path, const nlohmann::json& command,
                                                 double timeoutSeconds) {
  auto address = Address(path);
  if (!address.ok()) return address.error();
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return engine::Error{"admin socket: " + std::string(std::strerror(errno))};
  // The reason is already a string when close() runs, so close() cannot disturb the errno text in
  // it.
  auto fail = [&](const std::string& why) {
    close(fd);
    return engine::Error{"admin socket " + path + ": " + why};
  };
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0)
    return fail(std::strerror(errno));
  if (!WriteAll(fd, command.dump() + "\n")) return fail("cannot send");
  std::string buffer;
  char chunk[4096];
  // One deadline for all the reads together: each poll gets only the time that is left, so an
  // answer trickling in cannot extend it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (buffer.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fds{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&fds, 1, static_cast<int>(left.count())) <= 0) return fail("no answer");
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return fail("closed before answering");
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  nlohmann::json answer = nlohmann::json::parse(buffer.substr(0, buffer.find('\n')), nullptr, false);
  if (answer.is_discarded()) return engine::Error{"admin socket " + path + ": the answer is not JSON"};
  return answer;
}

}  // namespace net
