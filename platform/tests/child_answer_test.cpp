// A question answered by a child process: the answer comes back whole (one given at once from deep
// inside the child too), and a child that dies, hangs or is ended through exit() gives none, in
// bounded time, without running the asker's exit handlers, without writing on the asker's
// terminal, and leaving no zombie and no descriptor.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "child_answer.h"

namespace platform::internal {
namespace {

using namespace std::chrono_literals;

// Where the asker's exit handler writes, when it runs; -1: nowhere.
int g_exitHandlerMark = -1;
void MarkExit() {
  if (g_exitHandlerMark >= 0) (void)!write(g_exitHandlerMark, "x", 1);
}

size_t OpenDescriptors() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<size_t>(std::distance(begin(fds), end(fds)));
}

bool HasChildren() {
  errno = 0;
  return !(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

TEST(ChildAnswer, OnlyAWholeAnswerComesBackAndTheChildLeavesNothingBehind) {
  static const bool registered = std::atexit(MarkExit) == 0;
  ASSERT_TRUE(registered);
  const std::string large(100000, 'a');  // more than a pipe holds
  const struct {
    const char* what;
    std::string (*ask)();
    std::optional<std::string> answer;
    bool ignoreChildSignals = false;
    // How long the asker waits: long enough for a loaded machine, but for the child that hangs.
    std::chrono::milliseconds wait = 10s;
  } cases[] = {
      {"an answer", [] { return std::string("opengl\nllvmpipe"); }, "opengl\nllvmpipe"},
      {"an empty answer", [] { return std::string(); }, ""},
      {"a large answer", [] { return std::string(100000, 'a'); }, large},
      {"an answer where SIGCHLD is ignored", [] { return std::string("yes"); }, "yes", true},
      {"noise on the terminal",
       [] {
         std::fputs("libGL error: failed to load driver\n", stderr);
         std::puts("noise");
         std::fflush(nullptr);
         return std::string("quiet");
       },
       "quiet"},
      {"ended through exit()",
       [] {
         std::exit(1);
         return std::string("never");
       },
       std::nullopt},
      {"answered at once from a callback deep inside",
       [] {
         ChildAnswer::AnswerNow("early");
         return std::string("never");
       },
       "early"},
      {"killed", [] { raise(SIGKILL); return std::string("never"); }, std::nullopt},
      {"aborted", [] { std::abort(); return std::string("never"); }, std::nullopt},
      {"throws", []() -> std::string { throw 1; }, std::nullopt},
      {"hangs",
       [] {
         for (;;) pause();
         return std::string("never");
       },
       std::nullopt, false, 300ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int marks[2];
    ASSERT_EQ(pipe(marks), 0);
    g_exitHandlerMark = marks[1];
    // The asker's terminal, and an unwritten line of its own in its buffer.
    std::fflush(stderr);
    std::fflush(stdout);
    const int terminal = dup(STDERR_FILENO), terminalOut = dup(STDOUT_FILENO);
    std::FILE* seen = std::tmpfile();
    ASSERT_NE(seen, nullptr);
    dup2(fileno(seen), STDERR_FILENO);
    dup2(fileno(seen), STDOUT_FILENO);
    std::fputs("asker's own line\n", stdout);
    const auto previous = std::signal(SIGCHLD, c.ignoreChildSignals ? SIG_IGN : SIG_DFL);
    const size_t descriptors = OpenDescriptors();

    ChildAnswer question;
    ASSERT_TRUE(question.Start(c.ask));
    EXPECT_TRUE(question.Asked());
    const std::optional<std::string> answer =
        question.Take(ChildAnswer::Clock::now() + c.wait);
    EXPECT_FALSE(question.Asked());
    EXPECT_EQ(answer.has_value(), c.answer.has_value());
    if (answer && c.answer) {
      EXPECT_TRUE(*answer == *c.answer) << answer->size() << " bytes";
    }
    EXPECT_FALSE(HasChildren()) << "a zombie or a child still running";
    EXPECT_EQ(OpenDescriptors(), descriptors);

    std::signal(SIGCHLD, previous);
    std::fflush(stdout);
    dup2(terminal, STDERR_FILENO);
    dup2(terminalOut, STDOUT_FILENO);
    close(terminal);
    close(terminalOut);
    std::rewind(seen);
    std::string written;
    for (int ch = std::fgetc(seen); ch != EOF; ch = std::fgetc(seen)) written += char(ch);
    std::fclose(seen);
    EXPECT_EQ(written, "asker's own line\n") << "the child wrote on the asker's terminal";
    g_exitHandlerMark = -1;
    close(marks[1]);
    char mark = 0;
    EXPECT_EQ(read(marks[0], &mark, 1), 0) << "the asker's exit handler ran in the child";
    close(marks[0]);
  }
}

TEST(ChildAnswer, ANewQuestionOrTheEndOfTheAskerEndsTheChildStillAsked) {
  const auto hang = [] {
    for (;;) pause();
    return std::string();
  };
  const size_t descriptors = OpenDescriptors();
  {
    ChildAnswer question;
    ASSERT_TRUE(question.Start(hang));
    ASSERT_TRUE(question.Start([] { return std::string("second"); }));
    EXPECT_EQ(question.Take(ChildAnswer::Clock::now() + 5s), "second");
    ASSERT_TRUE(question.Start(hang));
  }
  EXPECT_FALSE(HasChildren());
  EXPECT_EQ(OpenDescriptors(), descriptors);
  ChildAnswer never;
  EXPECT_EQ(never.Take(ChildAnswer::Clock::now() + 1s), std::nullopt) << "nothing was asked";
  // Outside a child there is no one to answer: the asker goes on.
  ChildAnswer::AnswerNow("not a child");
}

// A system out of processes: the question says what failed, and leaves nothing open.
TEST(ChildAnswer, NoProcessToAskInIsSaid) {
  const size_t descriptors = OpenDescriptors();
  ChildAnswer::MakeChildrenWith([]() -> pid_t {
    errno = EAGAIN;
    return -1;
  });
  ChildAnswer question;
  const bool started = question.Start([] { return std::string("never"); });
  ChildAnswer::MakeChildrenWith(nullptr);
  EXPECT_FALSE(started);
  EXPECT_FALSE(question.Asked());
  EXPECT_EQ(question.Failure(),
            "no process could be started (fork: " + std::string(std::strerror(EAGAIN)) + ")");
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // The next question that gets its process carries no old failure.
  ASSERT_TRUE(question.Start([] { return std::string("yes"); }));
  EXPECT_EQ(question.Failure(), "");
  EXPECT_EQ(question.Take(ChildAnswer::Clock::now() + 10s), "yes");
}

}  // namespace
}  // namespace platform::internal

namespace platform::internal {
namespace {

// An asker that is a static itself (the renderer's is) reaps at exit, after the statics made
// later than it are gone: a child it had to leave for later must not take the program down then.
TEST(ChildAnswerDeathTest, AStaticAskerStillReapsAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: statics made in this order
  EXPECT_EXIT(
      {
        // No wait for a killed child: it is left for later.
        static ChildAnswer asker(std::chrono::milliseconds(0));
        const auto hang = [] {
          for (;;) pause();
          return std::string();
        };
        asker.Start(hang);
        asker.Abandon();
        asker.Start(hang);  // still asked at exit
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::internal
