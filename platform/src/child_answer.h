// A question answered by a short-lived child process: whatever the child does (a library ending
// it on an error, a crash, a hang) stays out of the process that asked, which only waits a
// bounded time for the answer.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::internal {

class ChildAnswer {
 public:
  using Clock = std::chrono::steady_clock;

  // `reapWait`: how long Abandon waits for a killed child to be gone before it leaves the child
  // to be reaped later.
  explicit ChildAnswer(std::chrono::milliseconds reapWait = std::chrono::milliseconds(100))
      : reapWait_(reapWait) {}
  ~ChildAnswer() { Abandon(); }
  ChildAnswer(const ChildAnswer&) = delete;
  ChildAnswer& operator=(const ChildAnswer&) = delete;

  // Forks a child that runs `ask` and hands back what it returns. The child's standard streams
  // go to /dev/null, and it ends through _exit (or a signal) whatever `ask` does, exit() included,
  // so the exit handlers, destructors and stdio buffers it shares with this process never run
  // in it. False when no child could be made, with what failed in Failure(). A question still
  // open is abandoned first.
  bool Start(const std::function<std::string()>& ask);
  // Why the last Start made no child ("no process could be started (fork: ...)"); empty after
  // one that did.
  const std::string& Failure() const { return failure_; }
  // Whether a child was started and its answer not yet taken.
  bool Asked() const { return pid_ > 0; }
  // The child's whole answer once it has given it, or nullopt when it failed, died or did not
  // answer by `deadline`; the child is ended either way.
  std::optional<std::string> Take(Clock::time_point deadline);
  // Called within `ask`, in the child: hands back `answer` as the whole answer and ends the child
  // at once, never returning (for a library's callback that must not return into the library).
  // Does nothing outside a child.
  static void AnswerNow(const std::string& answer);
  // Ends the child, if any, without its answer. It is reaped at once, or, where it does not go
  // within a moment (stuck in a driver call), the next time a question is asked or abandoned.
  void Abandon();

  // For tests: children are made by `makeChild` instead of fork(2) (nullptr: fork again), as a
  // system out of processes makes them.
  using MakeChild = pid_t (*)();
  static void MakeChildrenWith(MakeChild makeChild);

 private:
  pid_t pid_ = -1;
  int fd_ = -1;  // the reading end of the child's answer
  std::string failure_;
  std::chrono::milliseconds reapWait_;
};

}  // namespace platform::internal
