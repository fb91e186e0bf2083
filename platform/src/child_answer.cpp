// A question answered by a short-lived child process (fork, a pipe, a deadline, SIGKILL).
// Rules kept: the child never returns into the caller's code nor runs its exit handlers; the
// asker never waits past its deadline for an answer, and leaves no zombie and no descriptor.
#include "child_answer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace platform::internal {
namespace {

// The end of a whole answer; what comes before it is text.
constexpr char kAnswered = '\0';
// The child's status when something it called ended it through exit().
constexpr int kEndedEarly = 70;

void EndAtOnce() { _exit(kEndedEarly); }

ChildAnswer::MakeChild g_makeChild = nullptr;  // nullptr: fork(2)

// In the child only: where its answer goes.
int g_answerFd = -1;

// Children killed but not gone yet (one stuck in a driver call dies only once the call returns):
// reaped whenever an asker comes by again.
// NOTE: never destroyed: an asker that is itself a static reaps in its destructor at exit, which
// may run after this list's would have.
std::vector<pid_t>& Unreaped() {
  static auto* const pids = new std::vector<pid_t>;
  return *pids;
}

// True once `pid` is reaped (or not ours to reap: where SIGCHLD is ignored the system reaps it).
bool Reaped(pid_t pid) {
  for (;;) {
    const pid_t got = waitpid(pid, nullptr, WNOHANG);
    if (got < 0 && errno == EINTR) continue;
    return got != 0;
  }
}

void ReapTheGone() {
  std::vector<pid_t>& pids = Unreaped();
  pids.erase(std::remove_if(pids.begin(), pids.end(), Reaped), pids.end());
}

int MsLeft(ChildAnswer::Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - ChildAnswer::Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void EndWith(std::string answer) {
  answer.push_back(kAnswered);
  _exit(WriteAll(g_answerFd, answer) ? 0 : kEndedEarly);
}

[[noreturn]] void AnswerAndEnd(const std::function<std::string()>& ask, int out, pid_t asker) {
  // It dies with the one who asked, and a crash leaves no core file behind.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != asker) _exit(kEndedEarly);
  prctl(PR_SET_DUMPABLE, 0);
  // NOTE: exit handlers run last registered first, so this one ends the child before any handler
  // or destructor of the asker's could run (an X error, for one, ends a client through exit()).
  if (std::atexit(EndAtOnce) != 0) _exit(kEndedEarly);
  if (out <= STDERR_FILENO) out = fcntl(out, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int null = open("/dev/null", O_RDWR);
  if (out < 0 || null < 0) _exit(kEndedEarly);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) dup2(null, fd);
  g_answerFd = out;
  std::string answer;
  try {
    answer = ask();
  } catch (...) {
    _exit(kEndedEarly);
  }
  EndWith(std::move(answer));
}

}  // namespace

void ChildAnswer::MakeChildrenWith(MakeChild makeChild) { g_makeChild = makeChild; }

bool ChildAnswer::Start(const std::function<std::string()>& ask) {
  Abandon();
  failure_.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    failure_ = "no pipe could be made for its answer (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  const pid_t asker = getpid();
  const pid_t pid = g_makeChild ? g_makeChild() : fork();
  const int forkError = errno;
  if (pid == 0) {
    close(fds[0]);
    AnswerAndEnd(ask, fds[1], asker);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    failure_ = "no process could be started (fork: " + std::string(std::strerror(forkError)) + ")";
    return false;
  }
  pid_ = pid;
  fd_ = fds[0];
  return true;
}

std::optional<std::string> ChildAnswer::Take(Clock::time_point deadline) {
  if (!Asked()) return std::nullopt;
  std::string got;
  bool whole = false;
  while (!whole) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // it ended without a whole answer
    got.append(buffer, static_cast<size_t>(n));
    whole = got.back() == kAnswered;
  }
  Abandon();
  if (!whole) return std::nullopt;
  got.pop_back();
  return got;
}

void ChildAnswer::AnswerNow(const std::string& answer) {
  if (g_answerFd >= 0) EndWith(answer);
}

void ChildAnswer::Abandon() {
  if (pid_ > 0) {
    // NOTE: SIGKILL, since the child may carry the asker's handlers for SIGTERM and SIGINT. The
    // asker never waits long for it to go: a child stuck in a driver call is reaped later.
    kill(pid_, SIGKILL);
    const auto until = Clock::now() + reapWait_;
    while (!Reaped(pid_)) {
      if (Clock::now() >= until) {
        Unreaped().push_back(pid_);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_ = -1;
  }
  ReapTheGone();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace platform::internal
