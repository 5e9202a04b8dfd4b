// The serial port backends on real pseudo-terminals and loopback sockets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/network_port.h"
#include "platform/port_address.h"
#include "platform/serial_device.h"
#include "platform/telnet_filter.h"
#include "tests/support/descriptor_reading.h"
#include "tests/support/loopback_server.h"
#include "tests/support/serial_peer.h"

namespace kelvo {
namespace {

using test::LoopbackServer;
using test::SerialPeer;

// A failed tcgetattr leaves the zeroed struct, so the caller then sees all flags clear and not
// stray memory.
termios ModesOf(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t;
}

// Compares the four flag words and the output speed. The control characters and the input speed
// take no part in the verdict.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

// Everything Read delivers within timeoutMs, until `count` bytes came.
std::string ReadFrom(SerialPort& port, std::size_t count, int timeoutMs = 3000) {
  // The result can be longer than `count`, since one read takes up to 256 bytes. It is shorter
  // when the deadline passes or Read reports an error, so callers compare the whole string.
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{port.ReadFd(), POLLIN, 0};
    // Short slices let the loop look at the deadline again. A timeout and an interrupted poll are
    // both simply tried once more.
    if (poll(&p, 1, 50) <= 0) continue;
    std::uint8_t buffer[256];
    std::string reason;
    long n = port.Read(buffer, sizeof buffer, reason);
    if (n < 0) break;
    out.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
  }
  return out;
}

// A port of the kind ("tcp:" or "telnet:") connected to the server.
std::unique_ptr<SerialPort> Connect(LoopbackServer& server, const std::string& kind) {
  // The port is opened before the server accepts, on one thread. That works because the kernel
  // completes a connection to a listening socket by itself. `kind` must give a valid address, as
  // the result is dereferenced unchecked.
  std::string reason;
  auto address = ParsePortAddress(kind + server.HostPort(), reason);
  PortOpenResult opened = OpenNetworkPort(*address);
  EXPECT_TRUE(opened.port) << opened.reason;
  EXPECT_TRUE(server.Accept());
  return std::move(opened.port);
}

bool Write(SerialPort& port, const std::string& bytes) {
  return port.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(PortAddress, DevicesAndNetworkPorts) {
  std::string reason;
  auto device = ParsePortAddress("/dev/ttyUSB0", reason);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->kind, PortAddress::Kind::Device);
  EXPECT_EQ(device->path, "/dev/ttyUSB0");
  auto tcp = ParsePortAddress("tcp:tnc.local:8001", reason);
  ASSERT_TRUE(tcp);
  EXPECT_EQ(*tcp, (PortAddress{PortAddress::Kind::Tcp, "", "tnc.local", "8001"}));
  auto telnet = ParsePortAddress("telnet:[::1]:7300", reason);
  ASSERT_TRUE(telnet);
  EXPECT_EQ(*telnet, (PortAddress{PortAddress::Kind::Telnet, "", "::1", "7300"}));
  // In turn: nothing at all, no host or port, no port, an empty host, an empty port.
  for (const char* bad : {"", "tcp:", "tcp:host", "tcp::7300", "telnet:host:"})
    EXPECT_FALSE(ParsePortAddress(bad, reason)) << bad;
}

// COM numbers start at 1 and ttyS numbers at 0, so COM3 falls back to /dev/ttyS2. The variable is
// cleared first so that a setting from the caller's environment cannot decide the result.
TEST(PortAddress, TheEnvironmentNamesEachComPort) {
  unsetenv("KELVO_COM3");
  EXPECT_EQ(ComPortAddressText(3), "/dev/ttyS2");
  setenv("KELVO_COM3", "telnet:dx.example.net:7300", 1);
  EXPECT_EQ(ComPortAddressText(3), "telnet:dx.example.net:7300");
  // A variable that is set but empty counts as not set.
  setenv("KELVO_COM3", "", 1);
  EXPECT_EQ(ComPortAddressText(3), "/dev/ttyS2");
  unsetenv("KELVO_COM3");
}

TEST(SerialDevice, RawLockedAndGivenBackAsFound) {
  SerialPeer peer;
  // Taken before the port is opened, as the state that closing must bring back. The peer's own
  // slave descriptor stays open, so the modes can still be read once the port is gone.
  termios found = ModesOf(peer.SlaveFd());
  {
    // The port lives only in this block. Its destruction at the closing brace is what restores the
    // modes and frees the line for the open at the end.
    PortOpenResult opened = OpenSerialDevice(peer.DevicePath());
    ASSERT_TRUE(opened.port) << opened.reason;
    termios raw = ModesOf(peer.SlaveFd());
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_NE(raw.c_cflag & CLOCAL, 0u);

    // The first port is still open here, so the refusal comes from this same process and has a
    // reason of its own.
    PortOpenResult second = OpenSerialDevice(peer.DevicePath());
    EXPECT_FALSE(second.port);
    EXPECT_EQ(second.reason, "in use by this program");

    opened.port->SetFormat({9600, 7, Parity::Even, 2, true, false});
    // Shows that the modes really differ now. Otherwise the comparison after the block would pass
    // even if nothing were restored.
    EXPECT_FALSE(SameModes(ModesOf(peer.SlaveFd()), found));
    EXPECT_TRUE(Write(*opened.port, "AT\r"));
    EXPECT_EQ(peer.ReadUntil("\r"), "AT\r");
    peer.Send("OK\r\n");
    // CR and LF must arrive as sent; a line with ICRNL on would deliver the CR as a second LF.
    EXPECT_EQ(ReadFrom(*opened.port, 4), "OK\r\n");
  }
  EXPECT_TRUE(SameModes(ModesOf(peer.SlaveFd()), found));
  PortOpenResult again = OpenSerialDevice(peer.DevicePath());
  EXPECT_TRUE(again.port) << again.reason;
}

TEST(SerialDevice, ALineLockedByAnotherProgramIsRefused) {
  SerialPeer peer;
  // `ready` carries one byte telling whether the child got the lock, and `done` holds the child
  // until the parent closes it. The child closes its own copy of the write end of `done`, because
  // its read sees the end only when no write end is left open.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other program takes the line's lock and keeps it until told.
    close(done[1]);
    const int fd = open(peer.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    // _exit leaves without running the test framework's exit handlers or flushing stdio buffers
    // copied by fork.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried the lock, so the open below cannot run ahead of it.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  PortOpenResult opened = OpenSerialDevice(peer.DevicePath());
  EXPECT_FALSE(opened.port);
  EXPECT_EQ(opened.reason, "in use by another program");
  // Closing the pipe ends the child's read. An flock goes when its last descriptor closes, so the
  // child must have been waited for before the line is opened again.
  close(done[1]);
  waitpid(other, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0]}) close(fd);
  opened = OpenSerialDevice(peer.DevicePath());
  EXPECT_TRUE(opened.port) << opened.reason;
}

// What SendSteadily makes of a line whose far end reads in bursts with
// pauses (a slow printer), or never.
TEST(SerialDevice, SendingSteadilyWaitsWhileTheLineMovesAndStopsWhenItStalls) {
  constexpr int kStallMs = 400;
  // The term i * 7 alone repeats every 256 bytes; i / 251 shifts each repeat, so a lost or doubled
  // block shows. Byte 0 is 0, for example, and byte 256 is 1 (1792 + 1, cut to eight bits).
  const std::string bytes = [] {
    std::string b(256 * 1024, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 7 + i / 251);
    return b;
  }();
  for (const bool reads : {true, false}) {
    SerialPeer peer;
    PortOpenResult opened = OpenSerialDevice(peer.DevicePath());
    ASSERT_TRUE(opened.port) << opened.reason;
    std::string received;
    std::atomic<bool> sent = false;
    // Only this thread touches `received` until it is joined, so just the flag `sent` has to be
    // atomic. When `reads` is false the thread ends at once and nobody empties the line.
    std::thread reader([&] {
      // At most 64 KiB are taken every 250 ms: no pause is as long as the
      // stall time, all of them together are.
      while (reads && !sent) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::size_t burstEnd = received.size() + 64 * 1024;
        while (received.size() < burstEnd && test::ReadSome(peer.MasterFd(), received, 0)) {
        }
      }
    });
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    const bool ok = opened.port->SendSteadily(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size(), kStallMs, reason);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    // Must come before the join, since the reading thread loops until it sees the flag.
    sent = true;
    reader.join();
    if (reads) {
      EXPECT_TRUE(ok) << reason;
      EXPECT_GT(took, kStallMs) << "the pauses together outlast the stall time";
      // The reader may stop while bytes are still in the pseudo-terminal, so the rest is collected
      // here before comparing.
      while (test::ReadSome(peer.MasterFd(), received, 100)) {
      }
      // Compared inside EXPECT_TRUE so that a failure prints two sizes and not 256 KiB of data
      // twice.
      EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(reason, "the line took nothing for 400 ms");
      EXPECT_GE(took, kStallMs);
    }
  }
}

TEST(SerialDevice, LineFormatsAsTermiosFlags) {
  struct Case {
    LineFormat format;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // PARENB | PARODD | CMSPAR as expected
    bool twoStops;
  };
  // Mark and space parity both use CMSPAR, and PARODD tells mark from space. The last two rows ask
  // for speeds that are not set as given: 2 becomes B50 and 14400 becomes B9600.
  const Case cases[] = {
      {{4800, 8, Parity::None, 1}, B4800, CS8, 0, false},
      {{9600, 7, Parity::Even, 2}, B9600, CS7, PARENB, true},
      {{38400, 8, Parity::Odd, 1}, B38400, CS8, PARENB | PARODD, false},
      {{300, 7, Parity::Mark, 1}, B300, CS7, PARENB | PARODD | CMSPAR, false},
      {{57600, 8, Parity::Space, 1}, B57600, CS8, PARENB | CMSPAR, false},
      {{2, 5, Parity::None, 1}, B50, CS5, 0, false},
      {{14400, 6, Parity::None, 1}, B9600, CS6, 0, false},
  };
  for (const Case& c : cases) {
    termios t{};
    cfmakeraw(&t);
    // Each case starts with the flags set that it may need cleared. A SetLineFormat that only
    // added bits would fail the 8N1 row, which expects no parity bits and one stop bit.
    t.c_cflag |= PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;  // left from before
    t.c_iflag |= IXON | IXOFF | IXANY;
    SetLineFormat(t, c.format);
    std::string name =
        std::to_string(c.format.bitsPerSecond) + " " + std::to_string(c.format.dataBits);
    EXPECT_EQ(cfgetospeed(&t), c.speed) << name;
    EXPECT_EQ(cfgetispeed(&t), c.speed) << name;
    EXPECT_EQ(t.c_cflag & CSIZE, c.size) << name;
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << name;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << name;
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << name;
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u) << name;
  }
  termios t{};
  // Gives the struct a speed that the call with speed 0 must leave alone.
  cfsetospeed(&t, B1200);
  SetLineFormat(t, {0, 8, Parity::None, 1, true, true});
  EXPECT_EQ(cfgetospeed(&t), B1200) << "speed 0 keeps the speed";
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
}

TEST(SerialDevice, TheFormatReachesTheDevice) {
  // A pseudo-terminal keeps what a UART would be given except the data bits
  // and the parity enable, which it holds at 8 and off.
  SerialPeer peer;
  PortOpenResult opened = OpenSerialDevice(peer.DevicePath());
  ASSERT_TRUE(opened.port) << opened.reason;
  opened.port->SetFormat({300, 7, Parity::Mark, 2, true, true});
  termios t = ModesOf(peer.SlaveFd());
  EXPECT_EQ(cfgetospeed(&t), B300);
  // Mark parity shows here as PARODD with CMSPAR. PARENB is left out of the mask because the
  // pseudo-terminal does not keep it.
  EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS),
            tcflag_t(PARODD | CMSPAR | CSTOPB | CRTSCTS));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
}

TEST(SerialDevice, AMissingDeviceGivesTheSystemsReason) {
  PortOpenResult opened = OpenSerialDevice("/dev/kelvo-no-such-line");
  EXPECT_FALSE(opened.port);
  EXPECT_EQ(opened.reason, "No such file or directory");
  // /dev/null can be opened, so this refusal is not a system error but comes from finding that it
  // is no terminal.
  EXPECT_EQ(OpenSerialDevice("/dev/null").reason, "not a serial line");
}

TEST(NetworkPort, TcpCarriesBytesBothWaysAndTellsTheEnd) {
  LoopbackServer server;
  auto port = Connect(server, "tcp:");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->Name(), "tcp:" + server.HostPort());
  EXPECT_TRUE(Write(*port, "\xff\r"));
  EXPECT_EQ(server.ReadUntil("\r"), "\xff\r");
  // These first three bytes would be a telnet command (WILL ECHO); on a plain tcp port they must
  // come through as data.
  server.Send(std::string("\xff\xfb\x01 plain", 9));
  EXPECT_EQ(ReadFrom(*port, 9), std::string("\xff\xfb\x01 plain", 9));
  server.Drop();
  std::uint8_t buffer[16];
  std::string reason;
  long n = 0;
  // The close may not be visible at once, so reads that give nothing are repeated, for at most
  // about five seconds (100 polls of 50 ms).
  for (int i = 0; i < 100 && n >= 0; ++i) {
    pollfd p{port->ReadFd(), POLLIN, 0};
    poll(&p, 1, 50);
    n = port->Read(buffer, sizeof buffer, reason);
  }
  EXPECT_EQ(n, -1);
  EXPECT_EQ(reason, "the connection was closed by the other end");
}

TEST(NetworkPort, TelnetRefusesOptionsAndTakesItsCommandsOut) {
  LoopbackServer server;
  auto port = Connect(server, "telnet:");
  ASSERT_TRUE(port);
  // WILL ECHO, DO TERMINAL-TYPE, a sub-negotiation, a GA, then data with a
  // doubled 0xFF and a CR NUL.
  server.Send(std::string(
      "\xff\xfb\x01\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0login:\xff\xf9 \xff\xff!\r\0x", 27));
  // Of the 27 bytes sent 11 are data: the commands vanish, the doubled 0xFF becomes one and the
  // NUL after the CR is dropped.
  EXPECT_EQ(ReadFrom(*port, 11), std::string("login: \xff!\rx", 11));
  // WILL is answered with DONT and DO with WONT, in the order asked. The sub-negotiation and the
  // GA get no answer.
  EXPECT_EQ(server.ReadUntil(std::string("\xff\xfc\x18", 3)),
            std::string("\xff\xfe\x01\xff\xfc\x18", 6));
  // The literal is split because "\xffb" would be read as one longer hex escape. A 0xFF in the
  // data goes out doubled so that the far end does not take it for a command.
  EXPECT_TRUE(Write(*port,
                    "a\xff"
                    "b"));
  EXPECT_EQ(server.ReadUntil("b"),
            "a\xff\xff"
            "b");
}

TEST(NetworkPort, ARefusedConnectionGivesTheSystemsReason) {
  int port;
  {
    // The server is gone at the end of the block, which leaves a port number on which nobody
    // listens.
    LoopbackServer gone;
    port = gone.Port();
  }
  PortOpenResult opened =
      OpenNetworkPort({PortAddress::Kind::Tcp, "", "127.0.0.1", std::to_string(port)});
  EXPECT_FALSE(opened.port);
  EXPECT_EQ(opened.reason, "Connection refused");
  // The .invalid domain is reserved and never resolves. The wording is the resolver's, so only its
  // presence is checked.
  opened = OpenNetworkPort({PortAddress::Kind::Tcp, "", "no-such-host.invalid", "23"});
  EXPECT_FALSE(opened.port);
  EXPECT_FALSE(opened.reason.empty());
}

TEST(TelnetFilter, CommandsCutBetweenReadsAreStillRecognised) {
  const std::string stream(
      "a\xff\xfd\x01"
      "b\xff\xfa\x1f\x00\x50\xff\xff\x19\xff\xf0"
      "c\xff\xff"
      "d\r\0e\r\n",
      24);
  // Cuts at 0 and at 24 are included, so one of the two calls may get no bytes. A fresh filter
  // each time keeps the state of one cut out of the next.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    TelnetFilter filter;
    std::string data, replies;
    auto bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    filter.Receive(bytes, cut, data, replies);
    filter.Receive(bytes + cut, stream.size() - cut, data, replies);
    // Inside the sub-negotiation the doubled 0xFF is an escaped byte and does not end it; only
    // 0xFF 0xF0 does. CR NUL becomes CR, while CR LF stays whole.
    EXPECT_EQ(data,
              "abc\xff"
              "d\re\r\n")
        << "cut at " << cut;
    EXPECT_EQ(replies, "\xff\xfc\x01") << "cut at " << cut;
  }
}

TEST(TelnetFilter, AnOptionIsRefusedOnceHoweverOftenItIsAskedFor) {
  struct Case {
    const char* name;
    std::string stream;
    std::string replies;
  };
  std::string flood;
  for (int i = 0; i < 10000; ++i) flood += std::string("\xff\xfb\x01\xff\xfd\x03", 6);
  std::string everyOption;
  // Option 255 is itself the byte 0xFF, so the filter must take the byte after DO as an option
  // number whatever its value.
  for (int option = 0; option < 256; ++option)
    for (int again = 0; again < 3; ++again)
      everyOption += std::string("\xff\xfd", 2) + static_cast<char>(option);
  // Refusals are remembered per direction: option 5 offered and requested gets one DONT and one
  // WONT, and the repeated offer gets nothing. WONT and DONT are never answered.
  const Case cases[] = {
      {"a flood of two requests", flood, std::string("\xff\xfe\x01\xff\xfc\x03", 6)},
      {"WONT and DONT", std::string("\xff\xfc\x01\xff\xfe\x01", 6), ""},
      {"the same option both ways", std::string("\xff\xfb\x05\xff\xfd\x05\xff\xfb\x05", 9),
       std::string("\xff\xfe\x05\xff\xfc\x05", 6)},
  };
  for (const Case& c : cases) {
    TelnetFilter filter;
    std::string data, replies;
    filter.Receive(reinterpret_cast<const std::uint8_t*>(c.stream.data()), c.stream.size(), data,
                   replies);
    EXPECT_EQ(replies, c.replies) << c.name;
    EXPECT_EQ(data, "") << c.name;
  }
  TelnetFilter filter;
  std::string data, replies;
  filter.Receive(reinterpret_cast<const std::uint8_t*>(everyOption.data()), everyOption.size(),
                 data, replies);
  // 768 bytes for 256 options; answering each of the three requests would give 2304.
  EXPECT_EQ(replies.size(), 256u * 3);  // one WONT per option
}

}  // namespace
}  // namespace kelvo
