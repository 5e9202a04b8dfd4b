/*
 * Runs the rigctld daemon as a child process on a loopback port, and offers a mute listener beside
 * it. Starting means spawning the child and then connecting to its port again and again until a
 * connection succeeds, the child ends or ten seconds pass. pid_ is above 0 only while there is a
 * child to stop and reap, and Stop relies on that. Control talks to the daemon through a separate
 * rigctl process run by the shell.
 */
#include "tests/support/rigctld.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kelvo::test {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A listening socket on a port the kernel picks; its port in `port`.
int ListenOnFreePort(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on loopback");
  }
  port = ntohs(a.sin_port);
  return fd;
}

// Tells readiness by a real connection, closed again at once without a byte sent.
bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a = Loopback(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Keeps the shell from expanding or splitting the text, which must hold no single quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

int FreeLoopbackPort() {
  int port = 0;
  // The socket served only to have the kernel name a port; closing it lets the daemon bind that
  // port.
  close(ListenOnFreePort(port));
  return port;
}

Rigctld::Rigctld() {
  // Another program may take the free port before the daemon binds it.
  for (int attempt = 0;; ++attempt) {
    port_ = FreeLoopbackPort();
    if (Start()) return;
    // Attempts 0 to 4 make five ports tried in all.
    if (attempt == 4) throw std::runtime_error("rigctld did not start");
  }
}

Rigctld::Rigctld(int port) : port_(port) {
  if (!Start()) throw std::runtime_error("rigctld did not start on port " + std::to_string(port));
}

bool Rigctld::Start() {
  const std::string portText = std::to_string(port_);
  std::vector<std::string> args = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", portText};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid_, "rigctld", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Throws rather than returning false, because another port would not help when the program
  // cannot be run.
  if (rc != 0) throw std::runtime_error("cannot run rigctld");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Accepts(port_)) {
    int status = 0;
    // WNOHANG makes this a look without waiting. A daemon that gave up is noticed at once, not at
    // the deadline, and is reaped by the same call.
    const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
    if (ended || std::chrono::steady_clock::now() > deadline) {
      // A reaped pid may be given to another process, so Stop must not signal it. At the deadline
      // the pid stays set, and Stop ends the daemon that never answered.
      if (ended) pid_ = -1;
      Stop();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

Rigctld::~Rigctld() { Stop(); }

std::string Rigctld::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void Rigctld::Stop() {
  // Lets the destructor follow an explicit Stop without harm.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string Rigctld::Control(const std::vector<std::string>& commands) const {
  std::string line = "rigctl -m 2 -r " + Address();
  // The commands "F" and "14205000" add 'F' '14205000' to the line, each one shell word.
  for (const std::string& c : commands) line += " " + Quoted(c);
  line += " 2>/dev/null";
  std::string out;
  // If the shell cannot be started, the result is an empty string.
  if (FILE* p = popen(line.c_str(), "r")) {
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

SilentRig::SilentRig() { fd_ = ListenOnFreePort(port_); }

SilentRig::~SilentRig() {
  if (fd_ >= 0) close(fd_);
}

std::string SilentRig::Address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace kelvo::test
