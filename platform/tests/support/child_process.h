// Programs that a test starts and always stops again: an X server, the X tools, a game.
#pragma once
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace xvfbtest {

struct Launch {
  std::vector<std::string> argv;                            // argv[0] is looked up on PATH
  std::vector<std::pair<std::string, std::string>> setEnv;  // added to (or replacing) ours
  std::vector<std::string> unsetEnv;                        // taken out of ours
  std::string folder;                                       // working folder; empty = ours
  std::string output = "/dev/null";                         // its standard output and error
  int keepFd = -1;                                          // a descriptor it inherits as it is
};

// A started program; the destructor stops it if it still runs.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when no process could be made (a program that cannot be run ends with status 127).
  bool Start(const Launch& launch);
  bool Running();
  // Waits at most `ms` for it to end by itself; true with its exit status (128 + signal when a
  // signal ended it) once it has.
  bool Wait(int ms, int& status);
  // Asks it to end (SIGTERM), gives it `graceMs`, then kills it; returns its exit status as Wait.
  int Stop(int graceMs = 5000);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Runs a program to its end in at most `timeoutMs` (else it is killed) and returns its standard
// output in `out`; false unless it ended in time with status 0.
bool RunProgram(const Launch& launch, std::string& out, int timeoutMs = 10000);

}  // namespace xvfbtest
