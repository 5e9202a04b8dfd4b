// What benchmarks that load the country list share: a notifier that
// answers every notice with OK and says nothing, and a call of a country
// different for every contact number.
#pragma once

#include <string>

#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "platform/notifier.h"

namespace kelvo::bench {

class SilentNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

// A call inside the country's first range, different for every i.
inline std::string UniqueCallIn(const Country& country, long i) {
  std::string call = country.ranges.front().from.substr(0, 3);
  while (!call.empty() && call.back() >= '0' && call.back() <= '9') call.pop_back();
  if (call.empty()) call = "K";
  call.push_back(static_cast<char>('0' + i % 10));
  long rest = i / 10;
  for (int k = 0; k < 4; ++k, rest /= 26) call.push_back(static_cast<char>('A' + rest % 26));
  CheckState state;
  return CheckCall(call, state) ? call : "K" + call.substr(call.size() - 6);
}

}  // namespace kelvo::bench
