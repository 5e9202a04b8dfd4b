/*
 * Finds contacts by number, call or date and opens them in the record editor. The number search
 * asks once; the call and date searches loop, asking, scanning and opening the find until a dialog
 * or the end notice returns Cancel. Their position lives across the rounds, so a repeated search
 * goes on behind the last find.
 */
#include "browse/views/searches.h"

#include <string>

#include "browse/search_scan.h"
#include "ui/input_dialogs.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo {

namespace {

void OpenContact(const BrowseSources& sources, std::int32_t n) {
  // A failed read opens nothing, so the editor never starts on a form that was not filled; an
  // empty openEditor is skipped.
  if (sources.log.ReadQso(sources.log.Form(), n, sources.qslManager) && sources.openEditor)
    sources.openEditor(n);
}

// One pass of a scan: the wait window while it runs, the find opened, and
// the notice when the end was reached (its result replaces `result`).
template <class ScanFn>
void SearchPass(tui::Application& app, const BrowseSources& sources, std::int32_t& position,
                ScanFn scan, const char* notFoundText, tui::HelpContext notFoundHelp,
                tui::Command& result) {
  // The scan runs in its own scope so that the wait window is gone before the editor or the notice
  // appears.
  const ScanResult found = [&] {
    ui::WaitWindowSlot wait(app);
    ui::WaitWindowGuard shown(wait, kSearchingText);
    return scan(position);
  }();
  position = found.next;
  if (found.match) OpenContact(sources, *found.match);
  // A match on the last contact also gets here: contact 100 of 100 leaves position at 101, so the
  // notice follows its editor.
  if (position >= sources.log.NextRecordNo())
    result = ui::NoticeBox(app, "Warning", notFoundText, notFoundHelp);
}

}  // namespace

void RecordNoSearch(tui::Application& app, const BrowseSources& sources) {
  std::int32_t last = sources.log.NextRecordNo() - 1;
  std::int32_t number = 0;
  if (ui::AskNumber(app, hcRecordNumber, "Record No", number, 1, last) != tui::cmOK) return;
  // In an empty logbook last is 0, so every number ends in this notice.
  if (number < 1 || number > last) {
    ui::NoticeBox(app, "Warning", "Search scope out of range~", hcSearchScope);
    return;
  }
  OpenContact(sources, number);
}

void CallSearch(tui::Application& app, const BrowseSources& sources) {
  std::string text;
  std::int32_t position = 1;
  tui::Command result;
  do {
    result = ui::AskText(app, hcSearchText, "Search", "Call Sign", text, 12, 'U', 'U');
    if (result == tui::cmYes) {
      SearchPass(
          app, sources, position,
          [&](std::int32_t from) { return ScanForCall(sources.log, text, from); },
          "Call Not Found~", hcCallNotFound, result);
    }
    // After a find result is still Yes and position stays. OK on the end notice starts the next
    // search at contact 1 again.
    if (result == tui::cmOK && position >= sources.log.NextRecordNo()) position = 1;
  } while (result != tui::cmCancel);
}

void DateSearch(tui::Application& app, const BrowseSources& sources) {
  std::uint8_t month = 0, day = 0, year = 0;
  std::int32_t position = 1;
  tui::Command result;
  do {
    result = ui::AskDate(app, "Date Search", hcDateSearch, month, day, year);
    // Here OK starts the scan, where the call search uses Yes.
    if (result == tui::cmOK) {
      SearchPass(
          app, sources, position,
          [&](std::int32_t from) { return ScanForDate(sources.log, month, day, year, from); },
          "Date Not Found~", hcDateNotFound, result);
    }
    // A find also leaves result at OK, so the position test alone keeps the search from starting
    // over after each find.
    if (result == tui::cmOK && position >= sources.log.NextRecordNo()) position = 1;
  } while (result != tui::cmCancel);
}

}  // namespace kelvo
