/*
 * Starts, waits for and stops a test's child processes with fork and exec. Spawn builds the
 * child's arguments and environment, forks, and in the child ties its life to the parent's,
 * redirects its standard streams and execs. ChildProcess keeps one pid and the last exit status:
 * Wait polls waitpid every 5 ms, and Stop sends SIGTERM, then SIGKILL. Both clear pid_ once the
 * child is reaped, so later calls return the kept status. RunProgram gives Spawn a pipe for
 * standard output and reads it up to a deadline.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace xvfbtest {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative time-out as waiting without end; a passed deadline
// must give 0, which means a single check.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Our environment without any name listed in unsetEnv or setEnv, then setEnv's pairs appended, so
// a name set again replaces ours instead of appearing twice. An entry with no '=' is compared as a
// whole.
std::vector<std::string> ChildEnvironment(const Launch& launch) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const auto& u : launch.unsetEnv) drop = drop || name == u;
    for (const auto& s : launch.setEnv) drop = drop || name == s.first;
    if (!drop) env.push_back(entry);
  }
  for (const auto& s : launch.setEnv) env.push_back(s.first + "=" + s.second);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// fork and exec; `stdoutFd`, when given, takes the place of the output file for standard output.
pid_t Spawn(const Launch& launch, int stdoutFd) {
  if (launch.argv.empty()) return -1;
  // Copies and pointer arrays are made before fork, since the child may make only
  // async-signal-safe calls until exec, and allocation is not one.
  std::vector<std::string> args = launch.argv, env = ChildEnvironment(launch);
  std::vector<char*> argp = Pointers(args), envp = Pointers(env);
  // Taken before fork so that, after prctl, comparing it with getppid catches a parent that died
  // before the death signal was set.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // NOTE: nothing but async-signal-safe calls until exec: the test may run threads of its own.
  // A test that is killed (a time-out) takes its X server and its game with it.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
  if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(127);
  const int out = open(launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) _exit(127);
  dup2(in, 0);
  dup2(stdoutFd >= 0 ? stdoutFd : out, 1);
  dup2(out, 2);
  // Every other descriptor below 1024 except keepFd is closed, so the child holds none of the
  // parent's descriptors open.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != launch.keepFd) close(fd);
  }
  execvpe(argp[0], argp.data(), envp.data());
  _exit(127);
}

// A child ended by a signal gives 128 plus the signal's number, so SIGKILL (9) gives 137; any
// other state gives -1.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const Launch& launch) {
  Stop();
  status_ = -1;
  pid_ = Spawn(launch, -1);
  return pid_ > 0;
}

bool ChildProcess::Running() {
  int status = 0;
  return !Wait(0, status);
}

bool ChildProcess::Wait(int ms, int& status) {
  if (pid_ <= 0) {
    status = status_;
    return true;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_ || done < 0) {
      status_ = done == pid_ ? StatusOf(raw) : -1;
      pid_ = -1;
      status = status_;
      return true;
    }
    if (MsLeft(deadline) == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int ChildProcess::Stop(int graceMs) {
  int status = status_;
  if (pid_ <= 0) return status;
  kill(pid_, SIGTERM);
  if (Wait(graceMs, status)) return status;
  kill(pid_, SIGKILL);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  pid_ = -1;
  status_ = StatusOf(raw);
  return status_;
}

bool RunProgram(const Launch& launch, std::string& out, int timeoutMs) {
  out.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = Spawn(launch, fds[1]);
  // The parent's write end is closed at once, so that read returns 0 when the child, then the only
  // writer, ends.
  close(fds[1]);
  if (pid <= 0) {
    close(fds[0]);
    return false;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool timedOut = false;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, MsLeft(deadline));
    if (ready == 0) {
      timedOut = true;
      break;
    }
    if (ready < 0) break;
    char buffer[65536];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (timedOut) kill(pid, SIGKILL);
  int raw = 0;
  // After end of file the child may not be reaped yet, so it is polled without blocking until the
  // deadline, then killed and waited for. Once timed out, the wait blocks, since SIGKILL ends the
  // child.
  while (waitpid(pid, &raw, timedOut ? 0 : WNOHANG) == 0) {
    if (MsLeft(deadline) == 0) {
      timedOut = true;
      kill(pid, SIGKILL);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return !timedOut && StatusOf(raw) == 0;
}

}  // namespace xvfbtest
