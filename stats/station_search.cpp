/*
 * Gathers contacts by call prefix, page by page, resuming after the last contact examined.
 */
#include "stats/station_search.h"

#include "logbook/qso_record.h"

namespace kelvo::stats {

namespace {
constexpr std::size_t kSlotCallWidth = 10;
}

void EmptyStationSlots(StationSlots& slots) { slots.fill(StationSlot{}); }

int StationSearch::Next(const LogBookFile& log, StationSlots& slots) {
  int found = 0;
  QsoScanner scan = log.Scan(next_);
  // The count is tested first, so a full page leaves the next contact unread for the following
  // call.
  while (found < static_cast<int>(kStationSlotCount) && scan.Next()) {
    next_ = scan.Number() + 1;
    const std::string call = RawCall(scan.Raw());
    // An empty text matches every call.
    if (call.compare(0, text_.size(), text_) != 0) continue;
    const QsoRecord rec = scan.Record();
    StationSlot& slot = slots[static_cast<std::size_t>(found++)];
    slot.recordNo = scan.Number();
    slot.call = call.substr(0, kSlotCallWidth);
    slot.freq = rec.Freq;
    slot.confirmed = (rec.QslFlags & kQslReceivedBit) != 0 ? 'Y' : ' ';
  }
  return found;
}

}  // namespace kelvo::stats
