/*
 * Picks a worker count from 1 to 8, trying KELVO_THREADS before the hardware's count.
 */
#include "platform/worker_count.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace kelvo {

namespace {
constexpr unsigned kMostWorkers = 8;
}  // namespace

unsigned WorkerCount() {
  if (const char* set = std::getenv("KELVO_THREADS"); set != nullptr && *set != '\0') {
    char* end = nullptr;
    const unsigned long n = std::strtoul(set, &end, 10);
    // "12" gives 8; "0" and "4x" fall through to the hardware.
    if (*end == '\0' && n >= 1)
      return static_cast<unsigned>(std::min<unsigned long>(n, kMostWorkers));
  }
  // An unknown hardware count is 0, raised here to 1.
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
}

}  // namespace kelvo
