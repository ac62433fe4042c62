/*
 * Reads and creates secret files through POSIX descriptors, so that permissions are checked and
 * set on the open file. Failures come back as error text holding the path and a reason, never the
 * contents.
 */
#include "platform/net/secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace net {

engine::Result<Secret> Secret::ReadFile(const std::string& setting, const std::string& path) {
  auto fail = [&](const std::string& why) { return engine::Error{"setting \"" + setting + "\": " + path + ": " + why}; };
  if (path.empty()) return engine::Error{"setting \"" + setting + "\" is missing"};
  // With O_NOFOLLOW a symbolic link as the last path component makes the open fail.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  // fstat looks at the descriptor that is read below, so a path swapped after the open changes
  // nothing.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  // Any group or other bit refuses the file: 0640 & 077 is 040, while 0400 passes.
  if ((info.st_mode & 077) != 0) {
    close(fd);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return fail(std::string("mode ") + mode + " lets others read it; it must be 0600");
  }
  std::string value;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      close(fd);
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    value.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  // The bytes are kept as they are, so a trailing newline counts as part of the secret.
  if (value.empty()) return fail("empty");
  return Secret(std::move(value));
}

engine::Result<void> Secret::WriteFile(const std::string& path, const std::string& value) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return engine::Error{path + ": " + std::strerror(errno)};
  fchmod(fd, 0600);  // whatever the umask
  std::size_t written = 0;
  // write may take only part of the data, so the loop goes on from the first unwritten byte.
  while (written < value.size()) {
    ssize_t n = write(fd, value.data() + written, value.size() - written);
    if (n <= 0) {
      close(fd);
      return engine::Error{path + ": " + std::strerror(errno)};
    }
    written += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) return engine::Error{path + ": " + std::strerror(errno)};
  return {};
}

}  // namespace net
