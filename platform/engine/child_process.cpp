/*
 * Runs a program with its output captured in files of a private folder, and ends it by pid.
 * Start() makes the folder, lets Prepare() build the arguments and environment, forks through
 * Spawn() and then polls stdout.log for a complete line. Because the output goes to files and not
 * pipes, a child that writes a lot does not block waiting for a reader. Reap() is the one place
 * that collects the exit status and clears pid_, so pid_ is positive only while a started child
 * has not been reaped. The logs can still be read after the child ends, until the destructor
 * removes the folder.
 */
#include "platform/engine/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// A file that does not exist yet reads as empty text, so Start() can poll stdout.log before the
// child has created it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Tail(const std::string& text, std::size_t n = 2000) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

Result<std::string> MakePrivateFolder() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp() replaces the six X characters in place, so after the call the pattern itself is the
  // folder's path. An empty TMPDIR counts as unset.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/turfstorm-child-XXXXXX";
  if (!mkdtemp(pattern.data())) return Error{"cannot make a private folder: " + std::string(std::strerror(errno))};
  return pattern;  // mkdtemp makes it 0700
}

// Keeps the shell convention: exit 7 gives 7, an end by SIGKILL (9) gives 128 + 9 = 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Everything the child needs is built before fork(): after it, only
// async-signal-safe calls happen.
struct Launch {
  // argv and envp point into the strings of argStore and envStore. The stores must not change once
  // the pointers are taken, and a copy of a Launch would still point into the original.
  std::vector<std::string> argStore, envStore;
  std::vector<char*> argv, envp;
  std::string folder, out, err;
};

Launch Prepare(const ChildOptions& options, const std::string& folder) {
  Launch launch;
  launch.argStore.push_back(options.program);
  for (const auto& arg : options.args) launch.argStore.push_back(arg);
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Splits at the first '=' only, so "A=b=c" gives key A with value "b=c".
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Written after the inherited entries, so the caller's value wins; for a key listed twice in
  // options.env the last one counts.
  for (const auto& [key, value] : options.env) env[key] = value;
  for (const auto& [key, value] : env) launch.envStore.push_back(key + "=" + value);
  // Pointers are taken only now that the store is full: an earlier push_back could reallocate it
  // and leave them dangling. execve() needs the null that ends each list.
  for (auto& arg : launch.argStore) launch.argv.push_back(arg.data());
  launch.argv.push_back(nullptr);
  for (auto& entry : launch.envStore) launch.envp.push_back(entry.data());
  launch.envp.push_back(nullptr);
  launch.folder = folder;
  launch.out = folder + "/stdout.log";
  launch.err = folder + "/stderr.log";
  return launch;
}

Result<pid_t> Spawn(Launch& launch) {
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return Error{"fork failed: " + std::string(std::strerror(errno))};
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl() took effect, no death signal would come; a changed parent
    // pid reveals that case.
    if (getppid() != parent) _exit(127);
    // Signals blocked by the parent (a server waiting for SIGTERM) must not
    // stay blocked in the child.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The logs are opened before chdir(), so a relative folder path still resolves against the
    // parent's working directory.
    int out = open(launch.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(launch.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(launch.folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execve() does not search PATH, and a relative program path would be looked up in the private
    // folder, the working directory by now.
    execve(launch.argv[0], launch.argv.data(), launch.envp.data());
    // Reached only when execve() fails. _exit() skips the parent's atexit handlers and stdio
    // buffers, which the fork duplicated; the parent just sees exit code 127.
    _exit(127);
  }
  return pid;
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::Start(const ChildOptions& options) {
  auto folder = MakePrivateFolder();
  if (!folder.ok()) return folder.error();
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  child->folder_ = folder.value();
  child->keepFolder_ = options.keepFolder;
  Launch launch = Prepare(options, child->folder_);
  auto pid = Spawn(launch);
  // On this and later error returns the unique_ptr destroys the child object, which stops a
  // process still running and removes the folder unless it is kept.
  if (!pid.ok()) return pid.error();
  child->pid_ = pid.value();
  if (options.readyTimeout <= 0) return child;

  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.readyTimeout);
  for (;;) {
    std::string out = ReadFile(launch.out);
    // Only a line closed by a newline counts; a partly written one is read again on the next pass.
    if (auto newline = out.find('\n'); newline != std::string::npos) {
      child->readyLine_ = out.substr(0, newline);
      return child;
    }
    if (!child->Running()) {
      return Error{options.program + " exited with code " + std::to_string(child->exitCode_) +
                   " before its ready line: " + Tail(child->Stderr())};
    }
    if (std::chrono::steady_clock::now() > deadline) {
      std::string err = child->Stderr();
      child->Kill();
      return Error{options.program + " wrote no ready line within " + std::to_string(options.readyTimeout) +
                   " s: " + Tail(err),
                   ErrorKind::TimedOut};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Result<int> ChildProcess::Run(const ChildOptions& options, double timeoutSeconds) {
  ChildOptions run = options;
  // With no ready line to wait for, Start() returns right after the fork and this function's own
  // timeout governs.
  run.readyTimeout = 0;
  auto child = Start(run);
  if (!child.ok()) return child.error();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (child.value()->Running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      child.value()->Kill();
      return Error{options.program + " did not end within " + std::to_string(timeoutSeconds) + " s", ErrorKind::TimedOut};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return child.value()->exitCode_;
}

ChildProcess::~ChildProcess() {
  // Stop first, then delete: the child works in this folder and writes its logs there. This can
  // block for the default grace period of Stop().
  if (pid_ > 0) Stop();
  if (!keepFolder_ && !folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

std::string ChildProcess::Stdout() const { return ReadFile(folder_ + "/stdout.log"); }
std::string ChildProcess::Stderr() const { return ReadFile(folder_ + "/stderr.log"); }

int ChildProcess::Reap(bool wait) {
  if (pid_ <= 0) return exitCode_;
  int status = 0;
  // With WNOHANG a running child gives 0, which matches neither branch below and leaves the state
  // unchanged.
  pid_t got = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (got == pid_) {
    exitCode_ = ExitCodeOf(status);
    pid_ = -1;
  } else if (got < 0 && errno == ECHILD) {
    // ECHILD means there is no such child left to wait for; its status is lost, so exitCode_ stays
    // -1.
    pid_ = -1;
  }
  return exitCode_;
}

bool ChildProcess::Running() {
  Reap(false);
  return pid_ > 0;
}

int ChildProcess::Stop(double graceSeconds) {
  if (!Running()) return exitCode_;
  // An unreaped child keeps its pid even after it exits, as a zombie, so the number cannot yet
  // belong to another process.
  kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
  while (Running()) {
    if (std::chrono::steady_clock::now() > deadline) return Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return exitCode_;
}

int ChildProcess::Kill() {
  if (pid_ <= 0) return exitCode_;
  kill(pid_, SIGKILL);
  // SIGKILL cannot be caught or ignored, so a blocking wait is used here.
  return Reap(true);
}

}  // namespace engine
