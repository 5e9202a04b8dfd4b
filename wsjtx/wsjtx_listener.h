// Where the program listens for WSJT-X and the socket it listens on. The
// socket is read on a thread of its own (which blocks every signal, so the
// program's handlers run on its main thread); the datagrams wait in a
// bounded queue that the main thread takes, woken through a callback.
// Replies go out on the same socket to the address a datagram came from.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvo {

inline constexpr const char* kWsjtxVariable = "KELVO_WSJTX";
inline constexpr const char* kWsjtxDefaultAddress = "127.0.0.1:2237";

struct WsjtxEndpoint {
  std::string host;  // a numeric IPv4 or IPv6 address, or "localhost"
  std::uint16_t port = 2237;
  bool operator==(const WsjtxEndpoint&) const = default;
};

// KELVO_WSJTX read: unset or empty is the default address, "off" (any
// case) none, "HOST:PORT" (an IPv6 host in brackets) that address.
struct WsjtxSetting {
  std::optional<WsjtxEndpoint> endpoint;  // none: not listening
  std::string error;                      // a value that is no address
};
WsjtxSetting ParseWsjtxSetting(const char* value);

// The sender of a datagram, to reply to.
struct WsjtxPeer {
  sockaddr_storage address{};
  socklen_t length = 0;
  bool operator==(const WsjtxPeer& o) const;
  std::string Text() const;  // "127.0.0.1:51234"
};

struct WsjtxDatagram {
  std::vector<std::uint8_t> bytes;
  WsjtxPeer from;
};

class WsjtxListener {
 public:
  // At most this many datagrams (and bytes) wait; more are dropped (and
  // counted) while the main thread does not take them (the terminal runs).
  // A contact (QSO Logged, Logged ADIF) has room beyond them, so that hours
  // of statuses and decodes never push one out.
  static constexpr std::size_t kQueueLimit = 4096;
  static constexpr std::size_t kQueueBytes = 8 << 20;
  static constexpr std::size_t kContactRoom = 1024;
  static constexpr std::size_t kContactBytes = 64 << 20;

  struct Opened {
    std::unique_ptr<WsjtxListener> listener;
    std::string error;  // why the socket could not be opened ("... in use")
  };
  // Binds the endpoint; a multicast group is joined (and the port shared
  // with other programs listening to it). `wake` is called on the reader's
  // thread after each datagram is queued.
  static Opened Open(const WsjtxEndpoint& endpoint, std::function<void()> wake);
  ~WsjtxListener();
  WsjtxListener(const WsjtxListener&) = delete;
  WsjtxListener& operator=(const WsjtxListener&) = delete;

  // The main thread: the datagrams that arrived since the last call.
  std::vector<WsjtxDatagram> Take();
  // Sends `bytes` to `to`; false when the system refused it.
  bool Send(std::string_view bytes, const WsjtxPeer& to);
  std::uint16_t Port() const { return port_; }
  std::uint64_t Dropped() const { return dropped_.load(); }

 private:
  WsjtxListener(int fd, int stopFd, std::uint16_t port, std::function<void()> wake);
  void ReadLoop();

  const int fd_;
  const int stopFd_;  // an eventfd that ends the reader
  const std::uint16_t port_;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::deque<WsjtxDatagram> queue_;  // guarded by mutex_
  std::size_t queuedBytes_ = 0;      // guarded by mutex_
  std::atomic<std::uint64_t> dropped_{0};
  std::thread reader_;
};

}  // namespace kelvo
