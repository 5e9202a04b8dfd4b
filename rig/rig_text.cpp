/*
 * Turns a polled frequency and mode into short fixed-width text by cutting digits, and maps rig
 * modes to logbook modes through a table of exact, case-sensitive names. The menu bar text is
 * built from the logbook's frequency text, so both show the same leading digits.
 */
#include "rig/rig_text.h"

#include <utility>

namespace kelvo {

std::string FreqFieldText(std::int64_t hz) {
  if (hz <= 0) return {};
  const std::string whole = std::to_string(hz / 1'000'000);
  if (whole.size() > kFreqTextWidth) return {};
  // A full stop and at least one decimal need two more characters.
  if (whole.size() + 2 > kFreqTextWidth) return whole;
  std::string fraction = std::to_string(hz % 1'000'000);
  // The remainder loses its leading zeros: 7 074 000 Hz leaves 74000, which must become 074000 to
  // give 7.07400.
  fraction.insert(0, 6 - fraction.size(), '0');
  return whole + "." + fraction.substr(0, kFreqTextWidth - whole.size() - 1);
}

std::string_view LogbookModeFor(std::string_view rigMode) {
  static constexpr std::pair<std::string_view, std::string_view> kModes[] = {
      {"USB", "SSB"},    {"LSB", "SSB"},    {"CW", "CW"},      {"CWR", "CW"},     {"CWN", "CW"},
      {"RTTY", "RTTY"},  {"RTTYR", "RTTY"}, {"PKTUSB", "PCK"}, {"PKTLSB", "PCK"}, {"PKTFM", "PCK"},
      {"PKTFMN", "PCK"}, {"PKTAM", "PCK"},  {"AM", "AM"},      {"AMS", "AM"},     {"AMN", "AM"},
      {"SAM", "AM"},     {"FM", "FM"},      {"FMN", "FM"},     {"WFM", "FM"},
  };
  for (const auto& [rig, logbook] : kModes)
    if (rig == rigMode) return logbook;
  return {};
}

std::string RigViewText(const RigStatus& status) {
  if (!status.answering) return "No Rig";
  std::string text = FreqFieldText(status.reading.frequencyHz).substr(0, kFreqTextWidth - 1);
  // Five digits of MHz leave a bare stop after the cut: 10368.1 becomes "10368." and then "10368".
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (!status.reading.mode.empty()) text += (text.empty() ? "" : " ") + status.reading.mode;
  return text.substr(0, kRigViewWidth);
}

}  // namespace kelvo
