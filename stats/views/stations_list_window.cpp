/*
 * Shows one batch of 24 station slots side by side in two halves of twelve rows. The constructor
 * copies the slot texts into the window by way of SlotLine, which both halves share through a
 * column shift. Searching on is left to the caller, which receives cmStatsNext.
 */
#include "stats/views/stations_list_window.h"

#include "registry/help_contexts.h"
#include "stats/views/sheet_text.h"
#include "tui/button.h"

namespace kelvo::stats_views {

namespace {

// Longer texts are cut to fit: nine characters of the call fill columns 16..24, leaving column 25
// blank before the frequency at 26..33.
constexpr std::size_t kShownCallWidth = 9;
constexpr std::size_t kShownFreqWidth = 8;

// The right half stands 39 columns right of the left half.
void Headings(tui::Dialog& d, int shift) {
  TextAt(d, 3 + shift, 2, "Rec No");
  TextAt(d, 11 + shift, 2, "CFM");
  TextAt(d, 16 + shift, 2, "Call");
  TextAt(d, 26 + shift, 2, "Freq");
}

void SlotLine(tui::Dialog& d, int row, int shift, const stats::StationSlot& slot, bool bar) {
  // A negative record number marks an empty slot. Its row then stays blank, and the middle bar is
  // missing too when the slot is in the left half.
  if (slot.recordNo < 0) return;
  TextAt(d, 3 + shift, row, std::to_string(slot.recordNo));
  TextAt(d, 12 + shift, row, std::string(1, slot.confirmed));
  TextAt(d, 16 + shift, row, slot.call.substr(0, kShownCallWidth));
  TextAt(d, 26 + shift, row, slot.freq.substr(0, kShownFreqWidth));
  if (bar) BarAt(d, 37, row);
}

}  // namespace

// Desktop columns 2..77, rows 0..20.
StationsListWindow::StationsListWindow(const std::string& searchText,
                                       const stats::StationSlots& slots)
    : StatsWindow(tui::Rect(2, 0, 78, 21), "Stations List for " + searchText) {
  SetHelpCtx(hcStationsList);
  Headings(*this, 0);
  BarAt(*this, 37, 2);
  Headings(*this, 39);
  RuleAt(*this, 1, 74, 3, kDoubleRule);
  for (std::size_t l = 0; l < 12; ++l) {
    const int row = static_cast<int>(l) + 4;
    SlotLine(*this, row, 0, slots[l], true);
    // Row 4 pairs slots[0] with slots[12], row 15 slots[11] with slots[23]; the left call alone
    // draws the shared bar.
    SlotLine(*this, row, 39, slots[l + 12], false);
  }
  AddButton(10, 19, 18, "Prin~t~", tui::cmOK, tui::bfDefault);
  AddButton(32, 41, 18, "Esca~p~e", tui::cmCancel, tui::bfNormal);
  AddButton(53, 62, 18, "~S~earch", cmStatsNext, tui::bfNormal);
}

}  // namespace kelvo::stats_views
