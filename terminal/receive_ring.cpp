/*
 * Keeps a read position and a count, so that a full ring and an empty one can be told apart; Put
 * and Take copy in up to two pieces around the array's end, under the mutex.
 */
#include "terminal/receive_ring.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

std::size_t ReceiveRing::Put(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard lock(mutex_);
  std::size_t stored = std::min(count, kCapacity - count_);
  std::size_t write = (read_ + count_) % kCapacity;
  // With read_ 11000 and count_ 500, writing starts at 11500: of 800 new bytes, 500 go there and
  // 300 to the start.
  std::size_t first = std::min(stored, kCapacity - write);
  std::memcpy(bytes_.data() + write, bytes, first);
  std::memcpy(bytes_.data(), bytes + first, stored - first);
  count_ += stored;
  return stored;
}

std::size_t ReceiveRing::Take(std::uint8_t* out, std::size_t max) {
  std::lock_guard lock(mutex_);
  std::size_t taken = std::min(max, count_);
  std::size_t first = std::min(taken, kCapacity - read_);
  std::memcpy(out, bytes_.data() + read_, first);
  std::memcpy(out + first, bytes_.data(), taken - first);
  read_ = (read_ + taken) % kCapacity;
  count_ -= taken;
  return taken;
}

std::size_t ReceiveRing::Waiting() const {
  std::lock_guard lock(mutex_);
  return count_;
}

void ReceiveRing::Reset() {
  std::lock_guard lock(mutex_);
  read_ = 0;
  count_ = 0;
}

}  // namespace kelvo
