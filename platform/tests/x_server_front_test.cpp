// The tests' X server front, against a stand-in server of the test's own: a connection whose
// client has gone ends alone, the others through the front keep working, and the front holds no
// descriptor of a connection that has ended, nor the test one of the front once it stopped.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "x_server_front.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_un XSocket(int number, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  std::memcpy(address.sun_path + 1, path.data(), path.size());  // abstract, as X clients look
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

// A stand-in X server: it only listens, on the first display number free from 900 on.
struct StandInServer {
  int listener = -1;
  int number = 900;
  StandInServer() {
    for (; number < 1000; ++number) {
      socklen_t length = 0;
      const sockaddr_un address = XSocket(number, length);
      listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
          listen(listener, 8) == 0) {
        return;
      }
      close(listener);
      listener = -1;
    }
  }
  ~StandInServer() {
    if (listener >= 0) close(listener);
  }
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;
  std::string Display() const { return ":" + std::to_string(number); }
};

bool Readable(int fd, int ms = 10000) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

// The next connection the front makes to the stand-in; -1 when none comes in 10 s.
int AcceptFromFront(const StandInServer& server) {
  return Readable(server.listener) ? accept4(server.listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
}

int ConnectTo(const std::string& display) {
  socklen_t length = 0;
  const sockaddr_un address = XSocket(std::stoi(display.substr(1)), length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// What comes from `fd` within 10 s, up to `size` bytes; empty at its end.
std::string ReadSome(int fd, size_t size) {
  std::string got(size, '\0');
  if (!Readable(fd)) return "(nothing within 10 s)";
  const ssize_t n = read(fd, got.data(), size);
  got.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return got;
}

bool SendAll(int fd, const std::string& text) {
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

size_t OpenDescriptors(const std::string& process) {
  std::error_code error;
  const std::filesystem::directory_iterator fds("/proc/" + process + "/fd", error);
  return error ? 0 : static_cast<size_t>(std::distance(begin(fds), end(fds)));
}

TEST(XServerFront, AClientThatGoesEndsOnlyItsOwnConnectionAndLeavesNothingOpen) {
  StandInServer server;
  ASSERT_GE(server.listener, 0) << "no display number free";
  const size_t testBefore = OpenDescriptors("self");
  {
    XServerFront front;
    std::string why;
    ASSERT_TRUE(front.Start(server.Display(), why)) << why;
    const std::string process = std::to_string(front.Pid());

    // This process's first connection is turned away; by then the front serves.
    const int first = ConnectTo(front.Display());
    ASSERT_GE(first, 0);
    EXPECT_EQ(ReadSome(first, 16), "") << "the first connection was not turned away";
    close(first);
    ASSERT_EQ(front.TurnedAway(), 1);
    const size_t frontServing = OpenDescriptors(process);
    ASSERT_GT(frontServing, 0u);

    const int gone = ConnectTo(front.Display());
    const int gonesServer = AcceptFromFront(server);
    const int staying = ConnectTo(front.Display());
    const int stayingsServer = AcceptFromFront(server);
    ASSERT_TRUE(gone >= 0 && gonesServer >= 0 && staying >= 0 && stayingsServer >= 0);
    ASSERT_GT(OpenDescriptors(process), frontServing);

    // A client goes, and its server answers after that: the front's copy to it fails.
    close(gone);
    EXPECT_EQ(ReadSome(gonesServer, 16), "") << "the client's end was not passed on";
    EXPECT_TRUE(SendAll(gonesServer, std::string(4096, 'r')));

    // The other connection still carries both ways.
    ASSERT_TRUE(SendAll(staying, "request"));
    EXPECT_EQ(ReadSome(stayingsServer, 64), "request");
    ASSERT_TRUE(SendAll(stayingsServer, "reply"));
    EXPECT_EQ(ReadSome(staying, 64), "reply") << "the front ended with the client that went";

    // Each connection that ends leaves nothing open in the front.
    close(staying);
    EXPECT_EQ(ReadSome(stayingsServer, 16), "");
    close(stayingsServer);
    close(gonesServer);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (OpenDescriptors(process) > frontServing && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(OpenDescriptors(process), frontServing);
    EXPECT_EQ(front.PassedOn(), 2);
  }
  EXPECT_EQ(OpenDescriptors("self"), testBefore) << "the stopped front left descriptors here";
}

}  // namespace
}  // namespace platform
