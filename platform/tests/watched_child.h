// Work run in a child process watched from outside: killed once its resident memory grows past a
// cap or it takes longer than a time cap, so that a draw that would take gigabytes or minutes
// fails its test instead of taking the machine with it.
// NOTE: watched rather than limited: SDL gives up quietly where an allocation fails, so a limit on
// the address space would hide the fault (and the sanitizers reserve terabytes of it).
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace rtest {

// A field of /proc/<pid>/status in kB, or -1.
inline int64_t StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::stoll(line.substr(length + 1));
    }
  }
  return -1;
}

struct Watched {
  bool finished = false;  // exited normally, status 0
  std::string failure;
  int64_t grownKb = 0;  // peak resident memory above that before the work
};

// Runs `work` in a child process, killed once its resident memory grows by more than
// `memoryCapKb` or it takes longer than `timeCap`. The child fails (exits with 4) where `work`
// returns false.
inline Watched RunWatched(const std::function<bool()>& work, int64_t memoryCapKb,
                          std::chrono::steady_clock::duration timeCap) {
  Watched result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    result.failure = "no pipe";
    return result;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    int64_t base = StatusKb(getpid(), "VmRSS");
    if (write(pipeEnds[1], &base, sizeof base) != sizeof base) _exit(3);
    const bool right = work();
    const int64_t peak = StatusKb(getpid(), "VmHWM");
    if (write(pipeEnds[1], &peak, sizeof peak) != sizeof peak) _exit(3);
    _exit(right ? 0 : 4);
  }
  close(pipeEnds[1]);
  int64_t base = -1, peak = -1;
  if (read(pipeEnds[0], &base, sizeof base) != sizeof base) base = -1;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    const int64_t rss = StatusKb(child, "VmRSS");
    const bool tooLarge = base >= 0 && rss - base > memoryCapKb;
    const bool tooSlow = std::chrono::steady_clock::now() - start > timeCap;
    if (tooLarge || tooSlow) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.failure = tooLarge ? "resident memory grew by over " +
                                      std::to_string(memoryCapKb / 1024) + " MB"
                                : "took too long";
      close(pipeEnds[0]);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (read(pipeEnds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
  close(pipeEnds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.failure = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                         : "exited with " + std::to_string(WEXITSTATUS(status));
    return result;
  }
  result.finished = true;
  result.grownKb = peak - base;
  return result;
}

}  // namespace rtest
