#include "x_server_front.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Where X clients on Linux look first for display `number`: the abstract socket.
sockaddr_un AbstractXSocket(int number, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  std::memcpy(address.sun_path + 1, path.data(), path.size());  // a leading NUL: abstract
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

int ConnectToServer(const std::string& server) {
  const int number = std::stoi(server.substr(1));
  socklen_t length = 0;
  const sockaddr_un address = AbstractXSocket(number, length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// One connection passed through: the client's socket and the server's, closed once both
// directions have ended.
struct Passage {
  int client, upstream;
  Passage(int c, int u) : client(c), upstream(u) {}
  ~Passage() {
    close(client);
    close(upstream);
  }
  Passage(const Passage&) = delete;
  Passage& operator=(const Passage&) = delete;
};

// Copies one direction until its end, then ends that direction on the other side too.
// NOTE: send, not write: a side that has gone must fail this copy alone, not raise SIGPIPE in
// the front and end every connection through it.
void Pass(const std::shared_ptr<Passage> passage, bool fromClient) {
  const int from = fromClient ? passage->client : passage->upstream;
  const int to = fromClient ? passage->upstream : passage->client;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = send(to, buffer + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // Nothing more can go there: what still comes from `from` is not read either.
        shutdown(from, SHUT_RD);
        return;
      }
      done += w;
    }
  }
  shutdown(to, SHUT_WR);
}

// In the front's process: every descriptor it inherited but `keep` and `counts` closed, so that
// none of the test's pipes or connections is held open by the front.
void CloseInherited(int keep, int counts) {
  std::vector<int> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    fds.push_back(std::stoi(entry.path().filename().string()));
  }
  for (const int fd : fds) {
    if (fd > STDERR_FILENO && fd != keep && fd != counts) close(fd);
  }
}

[[noreturn]] void Serve(int listener, const std::string& server, int counts) {
  std::vector<pid_t> seen;
  for (;;) {
    const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ucred peer{};
    socklen_t size = sizeof peer;
    getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size);
    if (std::find(seen.begin(), seen.end(), peer.pid) == seen.end()) {
      seen.push_back(peer.pid);
      // Counted before the client can learn of it: the test reads the count once the game ends.
      (void)!write(counts, "t", 1);
      close(client);
      continue;
    }
    const int upstream = ConnectToServer(server);
    if (upstream < 0) {
      close(client);
      continue;
    }
    (void)!write(counts, "p", 1);
    const auto passage = std::make_shared<Passage>(client, upstream);
    std::thread(Pass, passage, true).detach();
    std::thread(Pass, passage, false).detach();
  }
}

}  // namespace

bool XServerFront::Start(const std::string& server, std::string& why) {
  Stop();
  int listener = -1, number = 400;
  for (; number < 1000; ++number) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
    socklen_t length = 0;
    const sockaddr_un address = AbstractXSocket(number, length);
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) break;
    // A number another server (or front) has cannot be bound.
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        listen(listener, 64) == 0) {
      break;
    }
    close(listener);
    listener = -1;
  }
  if (listener < 0) {
    why = "no display number free for the front";
    return false;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    close(listener);
    why = "no pipe";
    return false;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
    CloseInherited(listener, pipeFds[1]);
    signal(SIGPIPE, SIG_IGN);  // a test that stopped reading the counts must not end the front
    Serve(listener, server, pipeFds[1]);
  }
  close(listener);
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    why = "no process for the front";
    return false;
  }
  pid_ = pid;
  counts_ = pipeFds[0];
  display_ = ":" + std::to_string(number);
  turnedAway_ = passedOn_ = 0;
  return true;
}

void XServerFront::ReadCounts() {
  pollfd p{counts_, POLLIN, 0};
  while (counts_ >= 0 && poll(&p, 1, 0) == 1) {
    char byte = 0;
    if (read(counts_, &byte, 1) != 1) break;
    (byte == 't' ? turnedAway_ : passedOn_)++;
  }
}

int XServerFront::TurnedAway() {
  ReadCounts();
  return turnedAway_;
}

int XServerFront::PassedOn() {
  ReadCounts();
  return passedOn_;
}

void XServerFront::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  if (counts_ >= 0) close(counts_);
  counts_ = -1;
  display_.clear();
}

}  // namespace platform
