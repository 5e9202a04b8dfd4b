// The receive buffer: a ring of 12,000 bytes between the reader, which
// stores what the line delivers, and the terminal, which shows it. Bytes
// that arrive while 12,000 are waiting are dropped. Safe for one writer and
// one reader on different threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kelvo {

class ReceiveRing {
 public:
  static constexpr std::size_t kCapacity = 12000;

  // Stores what there is room for, in order; returns how many were stored.
  std::size_t Put(const std::uint8_t* bytes, std::size_t count);
  // Takes up to `max` of the oldest bytes; returns how many.
  std::size_t Take(std::uint8_t* out, std::size_t max);
  std::size_t Waiting() const;
  // Empties the ring (ResetReceiveBuffer).
  void Reset();

 private:
  mutable std::mutex mutex_;
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t read_ = 0;
  std::size_t count_ = 0;
};

}  // namespace kelvo
