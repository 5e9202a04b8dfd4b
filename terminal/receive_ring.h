// The receive buffer: a ring of 12,000 bytes between the reader, which
// stores what the line delivers, and the terminal, which shows it. Bytes
// that arrive while 12,000 are waiting are not stored; the ring remembers
// how many were left out at that point of the stream (a loss mark), and so
// it does for bytes the line itself lost (MarkLoss), so that the terminal
// can say so where it happened. Safe for one writer and one reader on
// different threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kelvo {

class ReceiveRing {
 public:
  static constexpr std::size_t kCapacity = 12000;

  // Stores what there is room for, in order, and marks the rest as lost
  // there; returns how many were stored.
  std::size_t Put(const std::uint8_t* bytes, std::size_t count);
  // Marks `count` bytes lost at the current end of the stream.
  void MarkLoss(std::uint64_t count);
  // Takes up to `max` of the oldest bytes, never past a loss mark; returns
  // how many.
  std::size_t Take(std::uint8_t* out, std::size_t max);
  // The bytes lost at the point the reading has reached (0 if none), once.
  std::uint64_t TakeLoss();
  std::size_t Waiting() const;
  std::size_t Room() const;
  // Empties the ring and forgets the marks (ResetReceiveBuffer).
  void Reset();

 private:
  struct LossMark {
    std::uint64_t at;  // bytes stored before the loss, counted from the start
    std::uint64_t count;
  };

  void MarkLossLocked(std::uint64_t count);

  mutable std::mutex mutex_;
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t read_ = 0;
  std::size_t count_ = 0;
  std::uint64_t stored_ = 0;  // every byte ever stored
  std::uint64_t taken_ = 0;   // every byte ever taken
  // Marks only grow while bytes are taken between losses: at most one per
  // stored byte waiting, plus one.
  std::deque<LossMark> marks_;
};

}  // namespace kelvo
