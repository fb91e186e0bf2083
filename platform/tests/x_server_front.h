// A front for an X server, on a display number of its own: it turns away the first connection
// each process makes (closed before the server's greeting, as by a server not yet listening or
// too busy to take it) and passes every later one through to the real server.
#pragma once
#include <sys/types.h>

#include <string>

namespace platform {

class XServerFront {
 public:
  XServerFront() = default;
  ~XServerFront() { Stop(); }
  XServerFront(const XServerFront&) = delete;
  XServerFront& operator=(const XServerFront&) = delete;

  // Starts the front for the server on `server` (":N"); false with the reason when it cannot.
  bool Start(const std::string& server, std::string& why);
  void Stop();
  // ":M", the value for DISPLAY.
  const std::string& Display() const { return display_; }
  // Connections turned away and passed through so far.
  int TurnedAway();
  int PassedOn();
  // The front's process; -1 while it is not running.
  pid_t Pid() const { return pid_; }

 private:
  void ReadCounts();

  pid_t pid_ = -1;
  int counts_ = -1;  // one byte per connection from the front: 't' turned away, 'p' passed on
  std::string display_;
  int turnedAway_ = 0, passedOn_ = 0;
};

}  // namespace platform
