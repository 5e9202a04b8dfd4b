/*
 * Positions are kept twice: read_ and count_ place the waiting bytes in the array, while stored_
 * and taken_ count along the whole stream, where the loss marks lie. Under the mutex, stored_ -
 * taken_ always equals count_. A reader alternates Take and TakeLoss, since Take returns 0 at a
 * mark until TakeLoss removes it.
 */
#include "terminal/receive_ring.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

std::size_t ReceiveRing::Put(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard lock(mutex_);
  std::size_t stored = std::min(count, kCapacity - count_);
  std::size_t write = (read_ + count_) % kCapacity;
  // With read_ 11,000 and count_ 900, 300 new bytes split into 100 at 11,900 and 200 at index 0.
  std::size_t first = std::min(stored, kCapacity - write);
  std::memcpy(bytes_.data() + write, bytes, first);
  std::memcpy(bytes_.data(), bytes + first, stored - first);
  count_ += stored;
  stored_ += stored;
  if (stored < count) MarkLossLocked(count - stored);
  return stored;
}

void ReceiveRing::MarkLoss(std::uint64_t count) {
  std::lock_guard lock(mutex_);
  MarkLossLocked(count);
}

void ReceiveRing::MarkLossLocked(std::uint64_t count) {
  if (count == 0) return;
  // A full ring stores nothing, so stored_ stands still and repeated losses add to one mark.
  if (!marks_.empty() && marks_.back().at == stored_)
    marks_.back().count += count;
  else
    marks_.push_back({stored_, count});
}

std::size_t ReceiveRing::Take(std::uint8_t* out, std::size_t max) {
  std::lock_guard lock(mutex_);
  std::size_t taken = std::min(max, count_);
  // Cannot go below zero: taken_ never passes the front mark.
  if (!marks_.empty()) taken = std::min<std::uint64_t>(taken, marks_.front().at - taken_);
  std::size_t first = std::min(taken, kCapacity - read_);
  std::memcpy(out, bytes_.data() + read_, first);
  std::memcpy(out + first, bytes_.data(), taken - first);
  read_ = (read_ + taken) % kCapacity;
  count_ -= taken;
  taken_ += taken;
  return taken;
}

std::uint64_t ReceiveRing::TakeLoss() {
  std::lock_guard lock(mutex_);
  if (marks_.empty() || marks_.front().at != taken_) return 0;
  std::uint64_t count = marks_.front().count;
  marks_.pop_front();
  return count;
}

std::size_t ReceiveRing::Waiting() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::size_t ReceiveRing::Room() const {
  std::lock_guard lock(mutex_);
  return kCapacity - count_;
}

void ReceiveRing::Reset() {
  std::lock_guard lock(mutex_);
  read_ = 0;
  count_ = 0;
  // Old marks must go too, as they could now lie behind taken_.
  taken_ = stored_;
  marks_.clear();
}

}  // namespace kelvo
