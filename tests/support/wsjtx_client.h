// A stand-in for WSJT-X: a UDP socket of its own on loopback that sends the
// messages our encoder writes and reads what comes back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "wsjtx/wsjtx_message.h"

namespace kelvo::test {

class WsjtxClient {
 public:
  explicit WsjtxClient(std::uint16_t serverPort, std::string id = "WSJT-X") : id_(std::move(id)) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self);
    server_.sin_family = AF_INET;
    server_.sin_port = htons(serverPort);
    server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~WsjtxClient() { close(fd_); }
  WsjtxClient(const WsjtxClient&) = delete;
  WsjtxClient& operator=(const WsjtxClient&) = delete;

  bool Send(const std::string& bytes) {
    return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&server_),
                  sizeof server_) == static_cast<ssize_t>(bytes.size());
  }
  bool Send(WsjtxBody body) { return Send(EncodeWsjtx(WsjtxMessage{2, id_, std::move(body)})); }

  // The messages that come back within `ms` (then 50 ms after each).
  std::vector<WsjtxMessage> Received(int ms) {
    std::vector<WsjtxMessage> out;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
      std::vector<std::uint8_t> buf(65536);
      const ssize_t n = recv(fd_, buf.data(), buf.size(), 0);
      if (n <= 0) break;
      buf.resize(static_cast<std::size_t>(n));
      WsjtxDecoded d = DecodeWsjtx(buf);
      if (d.message) out.push_back(*d.message);
      ms = 50;
    }
    return out;
  }

 private:
  std::string id_;
  int fd_ = -1;
  sockaddr_in server_{};
};

// A UDP port on loopback that was free a moment ago.
inline std::uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  close(fd);
  return ntohs(a.sin_port);
}

// The one-record ADIF file WSJT-X sends in its Logged ADIF, for a contact
// on 20 m FT8 on 1 January 2027 at 23:MM.
inline std::string WsjtxAdif(const std::string& call, int minute, const std::string& comment = "") {
  const std::string time =
      "23" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + "00";
  std::string text =
      "<adif_ver:5>3.1.0 <programid:6>WSJT-X <EOH> <call:" + std::to_string(call.size()) + ">" +
      call +
      " <gridsquare:4>PM95 <mode:3>FT8 <rst_sent:3>-12 <rst_rcvd:3>-08 "
      "<qso_date:8>20270101 <time_on:6>" +
      time + " <qso_date_off:8>20270101 <time_off:6>" + time + " <band:3>20m <freq:9>14.075500";
  if (!comment.empty()) text += " <comment:" + std::to_string(comment.size()) + ">" + comment;
  return text + " <EOR>";
}

}  // namespace kelvo::test
