// The calls of the most recent contacts (at most 2001), in ascending
// contact order, built when a logbook opens. The duplicate check walks it;
// contacts appended later are not added until the logbook opens again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

constexpr std::size_t kRecentCallKeyWidth = 6;
constexpr std::int32_t kRecentCallSpan = 2000;  // contacts indexed before the last one

struct RecentCall {
  std::string key;  // the first six characters of the call
  std::int32_t number = 0;
  bool operator==(const RecentCall&) const = default;
};

class RecentCallIndex {
 public:
  void Clear() { calls_.clear(); }
  void Add(std::string_view call, std::int32_t number) {
    calls_.push_back({std::string(call.substr(0, kRecentCallKeyWidth)), number});
  }
  const std::vector<RecentCall>& Calls() const { return calls_; }
  bool Empty() const { return calls_.empty(); }

 private:
  std::vector<RecentCall> calls_;
};

// The first contact that the index takes when the logbook holds
// `contacts` contacts: the last 2001 of them, or all when there are fewer.
inline std::int32_t FirstIndexedContact(std::int32_t contacts) {
  return contacts > kRecentCallSpan ? contacts - kRecentCallSpan : 1;
}

}  // namespace kelvo
