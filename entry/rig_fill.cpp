#include "entry/rig_fill.h"

#include "checks/field_checks.h"
#include "rig/rig_text.h"

namespace kelvo {

namespace {

// True when the text holds every non-zero digit of the frequency, so that
// dropping its trailing zeros still names the same frequency.
bool Exact(std::int64_t hz, const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return false;
  std::int64_t unit = 1;
  for (std::size_t d = text.size() - point - 1; d < 6; ++d) unit *= 10;
  return hz % unit == 0;
}

std::optional<std::string> FreqText(std::int64_t hz, const BandTable& bands) {
  std::string text = FreqFieldText(hz);
  if (text.empty()) return std::nullopt;
  CheckState scratch;
  if (CheckFreq(text, bands, scratch) || !Exact(hz, text)) return text;
  for (std::string shorter = text; shorter.back() == '0' && shorter[shorter.size() - 2] != '.';) {
    shorter.pop_back();
    if (CheckFreq(shorter, bands, scratch)) return shorter;
  }
  // In no band however written: the field takes it and its check says so.
  return text;
}

std::optional<std::string> ModeText(std::string_view rigMode, const NameLists& lists) {
  const std::string_view mode = LogbookModeFor(rigMode);
  if (mode.empty()) return std::nullopt;
  for (int m = 1; m <= kModeCount; ++m)
    if (lists.Mode(m) == mode) return std::string(mode);
  return std::nullopt;
}

}  // namespace

RigFieldTexts RigFieldTextsFor(const RigReading& reading, const BandTable& bands,
                               const NameLists& lists) {
  return {FreqText(reading.frequencyHz, bands), ModeText(reading.mode, lists)};
}

}  // namespace kelvo
