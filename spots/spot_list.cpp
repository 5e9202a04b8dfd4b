/*
 * Keeps a bounded queue of parsed spots behind one mutex: AddLine parses before Add takes the
 * lock, readers get copies, and the generation counter tells them when a new copy is worth taking.
 */
#include "spots/spot_list.h"

#include <string>

namespace kelvo {

bool SpotList::AddLine(std::string_view line, std::int64_t now) {
  std::optional<SpotLine> spot = ParseSpotLine(line);
  if (!spot) return false;
  Add({std::move(*spot), now});
  return true;
}

void SpotList::Add(const ReceivedSpot& spot) {
  std::lock_guard lock(mutex_);
  // With no room at all, the next line would pop from an empty deque.
  if (capacity_ == 0) return;
  if (spots_.size() == capacity_) spots_.pop_front();
  spots_.push_back(spot);
  ++generation_;
}

std::vector<ReceivedSpot> SpotList::Newest() const {
  std::lock_guard lock(mutex_);
  return {spots_.rbegin(), spots_.rend()};
}

std::uint64_t SpotList::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

void SpotList::Clear() {
  std::lock_guard lock(mutex_);
  spots_.clear();
  // Clearing counts as a change too, so a view drops its old rows.
  ++generation_;
}

std::string SpotAgeText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds < 60) return std::to_string(seconds) + "s";
  if (seconds < 3600) return std::to_string(seconds / 60) + "m";
  return std::to_string(seconds / 3600) + "h";
}

}  // namespace kelvo
