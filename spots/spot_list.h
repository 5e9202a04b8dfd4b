// The latest spots, collected as lines arrive: a bounded list, newest
// first, that the terminal's reader fills on its own thread (also while
// the operator has jumped off the terminal) and the views read on the
// program's thread. Lines that are not spots are not kept; the list never
// holds more than its capacity, so a stream of any rate costs a bounded
// amount of memory and a parse per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "spots/spot_line.h"

namespace kelvo {

struct ReceivedSpot {
  SpotLine line;
  std::int64_t receivedAt = 0;  // seconds, on the clock the caller gives
  bool operator==(const ReceivedSpot&) const = default;
};

class SpotList {
 public:
  static constexpr std::size_t kCapacity = 100;

  explicit SpotList(std::size_t capacity = kCapacity) : capacity_(capacity) {}

  // Any thread. Keeps the line when it is a spot (the oldest spot leaves a
  // full list); true when it was one.
  bool AddLine(std::string_view line, std::int64_t now);
  void Add(const ReceivedSpot& spot);

  // Any thread. The spots, newest first.
  std::vector<ReceivedSpot> Newest() const;
  // Grows by one with every spot kept, so a view redraws only on a change.
  std::uint64_t Generation() const;
  void Clear();

 private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<ReceivedSpot> spots_;  // oldest first
  std::uint64_t generation_ = 0;
};

// How old a spot is, as the spot window writes it: seconds under a minute
// ("45s"), then minutes ("12m"), then hours ("3h").
std::string SpotAgeText(std::int64_t seconds);

}  // namespace kelvo
