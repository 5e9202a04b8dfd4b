// The driver on a pseudo-terminal line.
#include "terminal/port_driver.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/serial_device.h"
#include "tests/support/loopback_server.h"
#include "tests/support/serial_peer.h"
#include "tests/support/thread_masks.h"
#include "tests/terminal/views/terminal_rig.h"

namespace kelvo {
namespace {

using test::LoopbackServer;
using test::SerialPeer;

// A loopback port on which nothing listens (connecting is refused).
std::string RefusingAddress() {
  // The returned string is built before the local server is destroyed, so the caller gets a port
  // that had a listener a moment ago and has none now.
  LoopbackServer server;
  return server.HostPort();  // closed as the server goes
}

// The driver's reader works on a thread of its own, so the tests poll for its effects instead of
// checking once. A condition that already holds returns at once; one that does not is tried again
// every millisecond for about five seconds. The predicate runs on the test's thread and must take
// any lock its data needs.
template <typename Done>
bool Eventually(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(PortDriver, InstallingTwiceThenRemovingOnceLeavesTheLineAsFound) {
  SerialPeer peer;
  // Line settings belong to the terminal and not to one descriptor, so the slave end held by the
  // peer shows what the driver changes through its own. They must be read before the install to be
  // the state to compare with.
  termios found = test::ModesOf(peer.SlaveFd());
  int opens = 0;
  PortDriver driver([&](int, std::string& name) {
    ++opens;
    name = peer.DevicePath();
    return OpenSerialDevice(name);
  });
  EXPECT_EQ(driver.InstallPort(1).code, kInstallOk);
  driver.SetSpeed(9600);
  // A different port number is given on purpose: the installed line stays, the opener is not
  // called again and the speed set above is kept.
  EXPECT_EQ(driver.InstallPort(3).code, kInstallOk);  // already installed: no change
  EXPECT_EQ(opens, 1);
  // The PC serial divisor is 115200 / speed, here 115200 / 9600 = 12.
  EXPECT_EQ(driver.Divisor(), 12);
  driver.RemovePort();
  EXPECT_FALSE(driver.DriverInstalled());
  EXPECT_TRUE(test::SameModes(test::ModesOf(peer.SlaveFd()), found));
  driver.RemovePort();  // nothing when not installed
  const std::uint8_t byte = 'x';
  EXPECT_FALSE(driver.Send(&byte, 1));
}

// 0 and 5 lie just outside the valid range. The opener counts its calls, which shows that the
// number is rejected before any device is opened.
TEST(PortDriver, PortNumbersOutsideOneToFourTouchNothing) {
  int opens = 0;
  PortDriver driver([&](int, std::string&) {
    ++opens;
    return PortOpenResult{};
  });
  EXPECT_EQ(driver.InstallPort(5).code, kInstallInvalidPort);
  EXPECT_EQ(driver.InstallPort(0).code, kInstallInvalidPort);
  EXPECT_EQ(opens, 0);
}

TEST(PortDriver, APortThatCannotBeOpenedNamesTheDeviceAndTheReason) {
  setenv("KELVO_COM4", "/dev/kelvo-no-such-line", 1);
  PortDriver driver;
  EXPECT_EQ(driver.InstallPort(4), (InstallError{kInstallNoHardware, "/dev/kelvo-no-such-line",
                                                 "No such file or directory"}));
  // The same driver sees the new value, so the variable has to be read at each install and not
  // once at construction. This address fails while it is parsed, before any connection is tried.
  setenv("KELVO_COM4", "tcp:nohost", 1);
  EXPECT_EQ(driver.InstallPort(4),
            (InstallError{kInstallNoHardware, "tcp:nohost", "no port number after the host"}));
  unsetenv("KELVO_COM4");
  EXPECT_FALSE(driver.DriverInstalled());
}

TEST(PortDriver, CompletedLinesReachTheHookWhileNobodyShowsThem) {
  SerialPeer peer;
  setenv("KELVO_COM2", peer.DevicePath().c_str(), 1);
  PortDriver driver;
  ASSERT_EQ(driver.InstallPort(2).code, kInstallOk);
  unsetenv("KELVO_COM2");
  // Guards lines, which the hook fills from the driver's reader while the test polls its size.
  std::mutex mutex;
  std::vector<std::string> lines;
  driver.SetReceivedLineHook([&](std::string_view line) {
    std::lock_guard lock(mutex);
    lines.emplace_back(line);
  });
  const std::string sent =
      "DX de QX1AB:     14025.0  QY2CD        cw 599      1200Z\r\nsecond\npart";
  peer.Send(sent);
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return lines.size() == 2;
  }));
  EXPECT_EQ(lines[0], "DX de QX1AB:     14025.0  QY2CD        cw 599      1200Z");
  EXPECT_EQ(lines[1], "second");
  // All the bytes still wait, line ends and the unfinished "part" included: cutting lines for the
  // hook takes nothing away from the terminal that shows them later.
  EXPECT_TRUE(Eventually([&] { return driver.ReceivedWaiting() == sent.size(); }));
  // The vector and the mutex are declared after the driver and so are destroyed before it; the
  // hook that refers to them has to be gone by then.
  driver.SetReceivedLineHook(nullptr);
}

TEST(PortDriver, TheReaderLeavesTheProgramsSignalsToTheMainThread) {
  SerialPeer peer;
  PortDriver driver([&](int, std::string& name) {
    name = peer.DevicePath();
    return OpenSerialDevice(name);
  });
  // Taken before the install, so that threads which already ran in the test process are not
  // mistaken for the reader.
  const auto before = test::OtherThreadsBlocked();
  ASSERT_EQ(driver.InstallPort(1).code, kInstallOk);
  std::vector<unsigned long long> masks = test::NewThreadsBlocked(before);
  ASSERT_EQ(masks.size(), 1u);
  // Signal n is bit n-1 of the mask: SIGTERM is 15 on Linux, so bit 14 must be set.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGWINCH})
    EXPECT_TRUE(test::Blocks(masks[0], sig)) << "signal " << sig;
  sigset_t mine;
  // With a null set this call changes nothing and just reads the mask. A new thread inherits its
  // creator's mask, so signals blocked in the caller for the reader's sake must be unblocked there
  // afterwards.
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM)) << "the caller's mask is given back";
}

TEST(PortDriver, ANetworkPortConnectsAgainByItselfAndSaysSo) {
  LoopbackServer server;
  setenv("KELVO_COM3", ("tcp:" + server.HostPort()).c_str(), 1);
  PortDriver driver;
  ASSERT_EQ(driver.InstallPort(3).code, kInstallOk);
  // The install succeeds before this call because the kernel completes connections to a listening
  // socket; accepting gives the test its end of the line.
  ASSERT_TRUE(server.Accept());
  EXPECT_TRUE(driver.NetworkPort());
  EXPECT_EQ(driver.PortName(), "tcp:" + server.HostPort());
  std::atomic<int> changes{0};
  driver.SetLineStateHook([&] { ++changes; });
  server.Drop();
  ASSERT_TRUE(Eventually([&] { return !driver.LineState().empty(); }));
  // The exact text can be compared because the announced second passes before the next attempt
  // changes it.
  EXPECT_EQ(driver.LineState(),
            "Port: 3 -- the connection was closed by the other end -- connecting again in 1 s");
  EXPECT_GE(changes.load(), 1);
  ASSERT_TRUE(server.Accept(3000)) << "connected again after a second";
  ASSERT_TRUE(Eventually([&] { return driver.LineState() == "Port: 3 -- connected again"; }));
  server.Send("back\r\n");
  // "back" and its CR LF make 6 bytes, received over the second connection.
  EXPECT_TRUE(Eventually([&] { return driver.ReceivedWaiting() == 6; }));
  const std::uint8_t byte = 'k';
  EXPECT_TRUE(driver.Send(&byte, 1));
  EXPECT_EQ(server.ReadUntil("k"), "k");
  unsetenv("KELVO_COM3");
}

TEST(PortDriver, ARefusedConnectionIsANetworkErrorAndASerialLineIsNotTriedAgain) {
  setenv("KELVO_COM1", ("tcp:" + RefusingAddress()).c_str(), 1);
  PortDriver network;
  InstallError error = network.InstallPort(1);
  EXPECT_EQ(error.code, kInstallNoHardware);
  EXPECT_TRUE(error.network);
  EXPECT_EQ(error.reason, "Connection refused");
  unsetenv("KELVO_COM1");

  int opens = 0;
  // Held by pointer so that the line can vanish while the driver still has it installed.
  auto peer = std::make_unique<SerialPeer>();
  PortDriver serial([&](int, std::string& name) {
    ++opens;
    name = peer->DevicePath();
    return OpenSerialDevice(name);
  });
  ASSERT_EQ(serial.InstallPort(2).code, kInstallOk);
  EXPECT_FALSE(serial.InstallPort(2).network);
  peer.reset();  // the line goes away
  ASSERT_TRUE(Eventually([&] { return !serial.LineState().empty(); }));
  // Just the start is compared, since the reason that follows comes from the failed line.
  EXPECT_EQ(serial.LineState().rfind("Port: 2 -- ", 0), 0u) << serial.LineState();
  // Longer than the one second after which a network port connects again, so a serial line treated
  // the same way would have raised the count to 2.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace kelvo
