// The driver on a pseudo-terminal line.
#include "terminal/port_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/serial_device.h"
#include "tests/support/serial_peer.h"
#include "tests/terminal/views/terminal_rig.h"

namespace kelvo {
namespace {

using test::SerialPeer;

// Polls the condition each millisecond and gives up after five seconds. The test needs it because
// the hook and the counters change while the test thread merely looks on.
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
  // Taken before the first install, so the comparison after the removal is with the untouched
  // line.
  termios found = test::ModesOf(peer.SlaveFd());
  int opens = 0;
  PortDriver driver([&](int, std::string& name) {
    ++opens;
    name = peer.DevicePath();
    return OpenSerialDevice(name);
  });
  EXPECT_EQ(driver.InstallPort(1).code, kInstallOk);
  driver.SetSpeed(9600);
  EXPECT_EQ(driver.InstallPort(3).code, kInstallOk);  // already installed: no change
  EXPECT_EQ(opens, 1);
  // 115200 / 9600 = 12, so the second install neither reopened the device nor reset the speed.
  EXPECT_EQ(driver.Divisor(), 12);
  driver.RemovePort();
  EXPECT_FALSE(driver.DriverInstalled());
  EXPECT_TRUE(test::SameModes(test::ModesOf(peer.SlaveFd()), found));
  driver.RemovePort();  // nothing when not installed
  const std::uint8_t byte = 'x';
  EXPECT_FALSE(driver.Send(&byte, 1));
}

// The range is checked before the opener is called, so a refused number leaves the opener's count
// at 0.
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
  // A driver built without an opener takes the device of port 4 from this variable, at each
  // install, as the second value below shows.
  setenv("KELVO_COM4", "/dev/kelvo-no-such-line", 1);
  PortDriver driver;
  EXPECT_EQ(driver.InstallPort(4), (InstallError{kInstallNoHardware, "/dev/kelvo-no-such-line",
                                                 "No such file or directory"}));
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
  // The name has served its purpose once the port is open, and a variable left set would reach
  // later tests in the same process.
  unsetenv("KELVO_COM2");
  std::mutex mutex;
  std::vector<std::string> lines;
  // The hook runs on another thread than the test's, hence the lock on both sides.
  driver.SetReceivedLineHook([&](std::string_view line) {
    std::lock_guard lock(mutex);
    lines.emplace_back(line);
  });
  // "part" has no line end, so two lines are reported, yet all the bytes stay waiting: the hook
  // does not take them from the ring.
  const std::string sent =
      "DX de QX1AB:     14025.0  QY2CD        cw 599      1200Z\r\nsecond\npart";
  peer.Send(sent);
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return lines.size() == 2;
  }));
  EXPECT_EQ(lines[0], "DX de QX1AB:     14025.0  QY2CD        cw 599      1200Z");
  EXPECT_EQ(lines[1], "second");
  EXPECT_TRUE(Eventually([&] { return driver.ReceivedWaiting() == sent.size(); }));
  // The lines and the mutex are declared after the driver and die before it, so the hook that
  // refers to them must go first.
  driver.SetReceivedLineHook(nullptr);
}

}  // namespace
}  // namespace kelvo
