// ChildProcess: one program started by this one, for the servers that
// `turfstorm play` starts on the machine and for tests that run them.
//
// The child gets a private folder (mode 0700, removed with the object unless
// kept) that holds its captured stdout.log and stderr.log and is its working
// directory. Start() waits for the first line the child writes to stdout, its
// ready line. The child is signalled and reaped by its own pid only, never by
// name or group; it is also killed when the thread that started it ends.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/result.h"

namespace engine {

struct ChildOptions {
  std::string program;
  std::vector<std::string> args;
  // Added to (or replacing in) this process's environment.
  std::vector<std::pair<std::string, std::string>> env;
  // Seconds to wait for the ready line; 0 = do not wait for one.
  double readyTimeout = 30;
  bool keepFolder = false;
};

class ChildProcess {
 public:
  // Starts the program and, unless readyTimeout is 0, waits for its ready
  // line. A child that exits or stays silent fails the call (and is reaped),
  // with the end of its stderr in the error.
  static Result<std::unique_ptr<ChildProcess>> Start(const ChildOptions& options);
  // Runs the program to its end and gives its exit code (128 + signal when
  // a signal ended it).
  static Result<int> Run(const ChildOptions& options, double timeoutSeconds = 60);

  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& readyLine() const { return readyLine_; }
  const std::string& folder() const { return folder_; }
  std::string Stdout() const;
  std::string Stderr() const;

  // Asks it to end (SIGTERM), waits up to `graceSeconds`, then kills it.
  // Gives the exit code as Run() does (the earlier one when it had ended).
  int Stop(double graceSeconds = 10);
  // SIGKILL at once, then reaps it.
  int Kill();
  // False once it has exited (it is reaped then).
  bool Running();

 private:
  ChildProcess() = default;
  int Reap(bool wait);

  pid_t pid_ = -1;
  int exitCode_ = -1;
  std::string folder_;
  std::string readyLine_;
  bool keepFolder_ = false;
};

}  // namespace engine
