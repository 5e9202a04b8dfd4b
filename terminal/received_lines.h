// Cuts the received stream into lines for whoever wants every completed
// line as it arrives (a cluster's spots, for one), whether or not the
// terminal shows them yet. A line ends at CR, LF or CR LF; the line handed
// on is without its end; a line longer than kMaxLine keeps its first
// kMaxLine bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelvo {

// Called on the reader's thread with each completed line; it must return
// quickly and take its own care of threads (copy the line, queue it).
using ReceivedLineHook = std::function<void(std::string_view line)>;

class ReceivedLines {
 public:
  static constexpr std::size_t kMaxLine = 512;

  void Feed(const std::uint8_t* bytes, std::size_t count, const ReceivedLineHook& hook);

 private:
  std::string line_;
  bool afterCr_ = false;
};

}  // namespace kelvo
