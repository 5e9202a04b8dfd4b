/*
 * Turns the setting's text into an endpoint, opens a UDP socket on it and hands the received
 * datagrams from a reader thread to the main thread. ParseWsjtxSetting checks the address, Open
 * binds the socket (or joins a group) and the constructor starts ReadLoop, which queues datagrams
 * and calls the wake callback; Take then empties the queue. The queue and its byte count are
 * shared under one mutex, while Send uses the socket without it. The destructor stops and joins
 * the reader before it closes the descriptors.
 */
#include "wsjtx/wsjtx_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "wsjtx/wsjtx_message.h"

namespace kelvo {

namespace {

// Writes port only on success. Five digits keep value at 99999 or less, so it cannot overflow
// before the range check; port 0 is refused.
bool ParsePort(std::string_view text, std::uint16_t& port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// The address of the endpoint; false when the host is no address.
bool Resolve(const WsjtxEndpoint& endpoint, sockaddr_storage& out, socklen_t& length) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
  // Only numeric addresses and the local name: no name service is asked.
  if (endpoint.host != "localhost") hints.ai_flags |= AI_NUMERICHOST;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(endpoint.port);
  if (getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return false;
  // Only the first address found is used. It is copied because freeaddrinfo releases the list it
  // lives in.
  std::memcpy(&out, found->ai_addr, found->ai_addrlen);
  length = found->ai_addrlen;
  freeaddrinfo(found);
  return true;
}

// IN_MULTICAST expects the address in host byte order, hence the ntohl; the IPv6 macro looks at
// the bytes as they stand.
bool IsMulticast(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET)
    return IN_MULTICAST(ntohl(reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr));
  if (a.ss_family == AF_INET6)
    return IN6_IS_ADDR_MULTICAST(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr);
  return false;
}

// Joins the group on every interface that is up, the loopback among them
// (WSJT-X sends its multicast on the interfaces its operator picks, often
// the loopback alone); 0 when one took it, else the first error.
int JoinEverywhere(int fd, const sockaddr_storage& address) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return errno;
  // ENODEV is the answer when no interface could be tried; a failed join replaces it with its own
  // error.
  int error = ENODEV;
  bool joined = false;
  std::vector<unsigned> done;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_UP) == 0) continue;
    const unsigned index = if_nametoindex(i->ifa_name);
    // getifaddrs lists an interface once for each of its addresses, and joining the same group
    // twice on one interface fails, so each index is tried once.
    if (index == 0 || std::find(done.begin(), done.end(), index) != done.end()) continue;
    done.push_back(index);
    int result = 0;
    if (address.ss_family == AF_INET) {
      ip_mreqn group{};
      group.imr_multiaddr = reinterpret_cast<const sockaddr_in&>(address).sin_addr;
      group.imr_ifindex = static_cast<int>(index);
      result = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group);
    } else {
      ipv6_mreq group{};
      group.ipv6mr_multiaddr = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
      group.ipv6mr_interface = index;
      result = setsockopt(fd, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group, sizeof group);
    }
    if (result == 0)
      joined = true;
    else if (error == ENODEV)
      error = errno;
  }
  freeifaddrs(list);
  return joined ? 0 : error;
}

// A QSO Logged or Logged ADIF by its first twelve bytes (magic, schema,
// type), looked at before the datagram is decoded.
bool IsContact(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12) return false;
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
  };
  const std::uint32_t type = word(8);
  return word(0) == kWsjtxMagic && (type == 5 || type == 12);
}

// A thread started from here has every signal blocked.
class SignalsBlocked {
 public:
  // A new thread inherits the signal mask of the thread that creates it, so the mask need only be
  // in place while the thread is started. The destructor gives the caller its own mask back.
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

std::string Failure(const WsjtxEndpoint& e, const char* what, int error) {
  // A colon in the host means IPv6, which needs brackets to keep the port apart.
  const std::string where = e.host.find(':') != std::string::npos
                                ? "[" + e.host + "]:" + std::to_string(e.port)
                                : e.host + ":" + std::to_string(e.port);
  if (error == EADDRINUSE) return "WSJT-X: " + where + " is in use by another program";
  return std::string("WSJT-X: cannot ") + what + " " + where + ": " + std::strerror(error);
}

}  // namespace

WsjtxSetting ParseWsjtxSetting(const char* value) {
  WsjtxSetting s;
  std::string text = value ? value : "";
  if (text.empty()) text = kWsjtxDefaultAddress;
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "off") return s;
  WsjtxEndpoint e;
  std::string_view host, port;
  if (text[0] == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      s.error = std::string(kWsjtxVariable) + "=" + text + " is no HOST:PORT";
      return s;
    }
    // In "[::1]:2237" close is 4, so the host is the 3 characters from position 1 and the port
    // starts at position 6.
    host = std::string_view(text).substr(1, close - 1);
    port = std::string_view(text).substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    // A second colon means an IPv6 address without brackets, where the port could not be told from
    // the address.
    if (colon == std::string::npos || text.find(':') != colon) {
      s.error = std::string(kWsjtxVariable) + "=" + text + " is no HOST:PORT";
      return s;
    }
    host = std::string_view(text).substr(0, colon);
    port = std::string_view(text).substr(colon + 1);
  }
  e.host = std::string(host);
  sockaddr_storage a{};
  socklen_t length = 0;
  // The address is resolved here only to test it; the result is dropped and Open resolves the
  // endpoint again.
  if (!ParsePort(port, e.port) || host.empty() || !Resolve(e, a, length)) {
    s.error = std::string(kWsjtxVariable) + "=" + text + " is no HOST:PORT";
    return s;
  }
  s.endpoint = e;
  return s;
}

// Compares the raw socket address, port included, so two programs on one host count as different
// peers.
bool WsjtxPeer::operator==(const WsjtxPeer& o) const {
  return length == o.length && std::memcmp(&address, &o.address, length) == 0;
}

std::string WsjtxPeer::Text() const {
  char host[INET6_ADDRSTRLEN] = "?";
  std::uint16_t port = 0;
  if (address.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
    port = ntohs(a.sin_port);
    return std::string(host) + ":" + std::to_string(port);
  }
  if (address.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &a.sin6_addr, host, sizeof host);
    port = ntohs(a.sin6_port);
  }
  return "[" + std::string(host) + "]:" + std::to_string(port);
}

WsjtxListener::Opened WsjtxListener::Open(const WsjtxEndpoint& endpoint,
                                          std::function<void()> wake) {
  Opened result;
  sockaddr_storage address{};
  socklen_t length = 0;
  if (!Resolve(endpoint, address, length)) {
    // getaddrinfo does not report its failures as errno values, so EINVAL stands in for them.
    result.error = Failure(endpoint, "listen on", EINVAL);
    return result;
  }
  const int fd = socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    result.error = Failure(endpoint, "listen on", errno);
    return result;
  }
  const bool multicast = IsMulticast(address);
  int error = 0;
  if (multicast) {
    // Several programs listen to one group: each binds the group's port.
    const int on = 1;
    // Has to be set before bind, or it does not help this bind share the port.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage any{};
    any.ss_family = address.ss_family;
    if (address.ss_family == AF_INET) {
      reinterpret_cast<sockaddr_in&>(any).sin_port = htons(endpoint.port);
      reinterpret_cast<sockaddr_in&>(any).sin_addr.s_addr = htonl(INADDR_ANY);
    } else {
      reinterpret_cast<sockaddr_in6&>(any).sin6_port = htons(endpoint.port);
    }
    // The wildcard address is bound with the group's port; the group itself comes in through the
    // joins. length fits, as both addresses are of one family.
    if (bind(fd, reinterpret_cast<sockaddr*>(&any), length) != 0) error = errno;
    if (error == 0) error = JoinEverywhere(fd, address);
  } else if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    error = errno;
  }
  if (error != 0) {
    // The cause is already saved in error, since close may change errno.
    close(fd);
    result.error = Failure(endpoint, multicast ? "join" : "listen on", error);
    return result;
  }
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  // With port 0 in the endpoint the system chooses one, so the real port is read back from the
  // socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  const std::uint16_t port =
      ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                       : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) {
    error = errno;
    close(fd);
    result.error = Failure(endpoint, "listen on", error);
    return result;
  }
  result.listener.reset(new WsjtxListener(fd, stopFd, port, std::move(wake)));
  return result;
}

WsjtxListener::WsjtxListener(int fd, int stopFd, std::uint16_t port, std::function<void()> wake)
    : fd_(fd), stopFd_(stopFd), port_(port), wake_(std::move(wake)) {
  // The guard lives until the constructor returns, so the thread starts with signals blocked. It
  // is started in the body, when the members ReadLoop uses are initialised.
  SignalsBlocked blocked;
  reader_ = std::thread([this] { ReadLoop(); });
}

WsjtxListener::~WsjtxListener() {
  const std::uint64_t one = 1;
  // The write makes stopFd_ readable, which ends the poll in ReadLoop. The join must come before
  // the closes, or the reader could use a descriptor number already given to something else.
  // Datagrams not yet taken are lost.
  if (write(stopFd_, &one, sizeof one) < 0) {
  }
  reader_.join();
  close(fd_);
  close(stopFd_);
}

void WsjtxListener::ReadLoop() {
  // The largest UDP payload.
  std::vector<std::uint8_t> buffer(65536);
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before the socket, so that waiting datagrams do not delay the stop.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    WsjtxDatagram d;
    // recvfrom reads the room for the address from length and writes the real size back.
    d.from.length = sizeof d.from.address;
    // A datagram poll has announced may still be discarded by the system; a blocking read would
    // then wait without seeing the stop.
    const ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&d.from.address), &d.from.length);
    if (n < 0) continue;
    d.bytes.assign(buffer.begin(), buffer.begin() + n);
    const bool contact = IsContact(d.bytes);
    {
      std::lock_guard lock(mutex_);
      // With 4096 datagrams waiting a status is dropped, while a contact is still queued until
      // 5120 wait. The byte limits work the same way: 8 MiB, or 72 MiB for a contact.
      const std::size_t count = contact ? kQueueLimit + kContactRoom : kQueueLimit;
      const std::size_t bytes = contact ? kQueueBytes + kContactBytes : kQueueBytes;
      if (queue_.size() >= count || queuedBytes_ + d.bytes.size() > bytes) {
        ++dropped_;
        continue;
      }
      queuedBytes_ += d.bytes.size();
      queue_.push_back(std::move(d));
    }
    // Called after the lock is released, so a callback that takes the queue does not deadlock. A
    // dropped datagram does not get here.
    if (wake_) wake_();
  }
}

std::vector<WsjtxDatagram> WsjtxListener::Take() {
  std::lock_guard lock(mutex_);
  std::vector<WsjtxDatagram> out(std::make_move_iterator(queue_.begin()),
                                 std::make_move_iterator(queue_.end()));
  queue_.clear();
  // Reset under the same lock as the queue; otherwise the count would keep growing and ReadLoop
  // would drop datagrams with room to spare.
  queuedBytes_ = 0;
  return out;
}

// Does not wait: a full send buffer gives false. A datagram is sent whole or not at all, and the
// receiver sees the listening port as its source.
bool WsjtxListener::Send(std::string_view bytes, const WsjtxPeer& to) {
  const ssize_t n = sendto(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT,
                           reinterpret_cast<const sockaddr*>(&to.address), to.length);
  return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace kelvo
