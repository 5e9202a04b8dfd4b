/*
 * Splits bytes into lines, keeping line_ and afterCr_ between calls, so a line or a CR LF pair may
 * be spread over two deliveries.
 */
#include "terminal/received_lines.h"

namespace kelvo {

void ReceivedLines::Feed(const std::uint8_t* bytes, std::size_t count,
                         const ReceivedLineHook& hook) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t b = bytes[i];
    bool lf = b == '\n';
    if (lf && afterCr_) {  // the second half of CR LF
      afterCr_ = false;
      continue;
    }
    afterCr_ = b == '\r';
    if (afterCr_ || lf) {
      // Two line ends in a row, such as CR CR, hand on an empty line.
      hook(line_);
      line_.clear();
    } else if (line_.size() < kMaxLine) {
      line_ += static_cast<char>(b);
    }
  }
}

}  // namespace kelvo
