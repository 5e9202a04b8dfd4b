/*
 * Opens a TCP connection and wraps it as a serial port, either passing bytes through as they are
 * or running them through a telnet filter. The opener looks the host up, tries its addresses in
 * turn until one connects, and hands the socket to the port object, which owns it until destroyed.
 * Incoming telnet bytes are split into data for the caller and answers sent back on the same
 * socket. Those answers and the program's own output share one mutex, so neither can land inside
 * the other.
 */
#include "platform/network_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/descriptor_output.h"
#include "platform/telnet_filter.h"
#include "platform/text.h"

namespace kelvo {

namespace {

// How long sending waits for a connection that holds its bytes back.
constexpr int kSendWaitMs = 1000;

bool SendAll(int fd, const std::string& bytes) {
  return WriteWithin(fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                     kSendWaitMs, true);
}

class NetworkPort : public SerialPort {
 public:
  NetworkPort(std::string name, int fd, bool telnet)
      : name_(std::move(name)), fd_(fd), telnet_(telnet) {}
  ~NetworkPort() override { close(fd_); }

  const std::string& Name() const override { return name_; }
  int ReadFd() const override { return fd_; }

  long Read(std::uint8_t* out, std::size_t max, std::string& reason) override {
    ssize_t n = recv(fd_, out, max, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // A count of 0 from recv is the peer's orderly close, so it becomes -1; this method's own 0
    // means only that nothing is there yet.
    if (n <= 0) {
      reason = n == 0 ? "the connection was closed by the other end" : SystemReason(errno);
      return -1;
    }
    if (!telnet_) return static_cast<long>(n);
    std::string data, replies;
    filter_.Receive(out, static_cast<std::size_t>(n), data, replies);
    // The lock is taken only when there is an answer, so plain data is read without waiting for a
    // send in progress.
    if (!replies.empty()) {
      std::lock_guard lock(sending_);
      SendAll(fd_, replies);
    }
    // Taking bytes out never makes the data longer than what was read.
    std::memcpy(out, data.data(), data.size());
    // May be 0 when the bytes read were all telnet protocol; the connection is still open then.
    return static_cast<long>(data.size());
  }

  bool Write(const std::uint8_t* bytes, std::size_t count) override {
    std::lock_guard lock(sending_);
    if (!telnet_) return WriteWithin(fd_, bytes, count, kSendWaitMs, true);
    std::string escaped;
    // Escape is static and leaves filter_ alone, so a writing thread shares no filter state with
    // the reader.
    TelnetFilter::Escape(bytes, count, escaped);
    return SendAll(fd_, escaped);
  }

  void Drain(int timeoutMs) override { WaitUntilSent(fd_, timeoutMs); }
  bool IsNetwork() const override { return true; }

  bool SendSteadily(const std::uint8_t* bytes, std::size_t count, int stallMs,
                    std::string& reason) override {
    // Held for the whole job: a telnet answer from Read waits until these bytes are through or
    // given up.
    std::lock_guard lock(sending_);
    if (!telnet_) return SendWhileMoving(fd_, bytes, count, stallMs, true, reason);
    std::string escaped;
    TelnetFilter::Escape(bytes, count, escaped);
    return SendWhileMoving(fd_, reinterpret_cast<const std::uint8_t*>(escaped.data()),
                           escaped.size(), stallMs, true, reason);
  }

 private:
  std::string name_;
  int fd_;
  bool telnet_;
  TelnetFilter filter_;  // the reader thread's alone
  std::mutex sending_;   // answers from the reader and the program's bytes
};

// One address: 0 and a connected non-blocking socket, or the errno.
int ConnectOne(const addrinfo& a, int timeoutMs, int& fdOut) {
  int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return errno;
  if (connect(fd, a.ai_addr, a.ai_addrlen) != 0 && errno != EINPROGRESS) {
    int error = errno;
    close(fd);
    return error;
  }
  pollfd p{fd, POLLOUT, 0};
  int ready;
  while ((ready = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  // Stands when poll runs out of time; otherwise SO_ERROR overwrites it. A refused connection also
  // makes the socket ready, so readiness alone does not prove success.
  int error = ETIMEDOUT;
  if (ready > 0) {
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  }
  if (error != 0) {
    close(fd);
    return error;
  }
  // Sends small writes such as single keystrokes at once instead of gathering them.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fdOut = fd;
  return 0;
}

}  // namespace

PortOpenResult OpenNetworkPort(const PortAddress& address, int connectTimeoutMs) {
  PortOpenResult result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int lookup = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &list);
  if (lookup != 0) {
    result.reason = gai_strerror(lookup);
    return result;
  }
  int error = ENOENT;
  int fd = -1;
  // Each address gets the full timeout: with 5000 ms, two silent addresses take about 10 seconds.
  // The reason reported is that of the last one tried.
  for (addrinfo* a = list; a != nullptr && fd < 0; a = a->ai_next)
    error = ConnectOne(*a, connectTimeoutMs, fd);
  freeaddrinfo(list);
  if (fd < 0) {
    result.reason = SystemReason(error);
    return result;
  }
  bool telnet = address.kind == PortAddress::Kind::Telnet;
  // A colon marks an IPv6 host, which gets its brackets back: "::1" with port 7300 gives
  // "tcp:[::1]:7300".
  std::string host =
      address.host.find(':') == std::string::npos ? address.host : "[" + address.host + "]";
  std::string name = (telnet ? "telnet:" : "tcp:") + host + ":" + address.port;
  result.port = std::make_unique<NetworkPort>(name, fd, telnet);
  return result;
}

}  // namespace kelvo
