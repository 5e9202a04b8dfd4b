/*
 * Draws the small panes of the edit dialog. The worked-before, band and zone panes hold references
 * to shared checks, flags and lookup, which must outlive them, so each drawing shows the current
 * state. Counting is separate from drawing: Recount refreshes the pane's figures and redraws,
 * while Draw only turns them into rows.
 */
#include "entry/views/status_panes.h"

#include "logbook/qso_record.h"

namespace kelvo {

namespace {

// Clears the whole pane first, so a shorter row leaves no old text behind; `rows` must hold at
// least `count` strings.
void DrawRows(tui::Canvas& canvas, const tui::View& view, const std::string* rows, int count) {
  std::uint8_t color = view.Color(tui::Role::PaneText);
  canvas.Fill(view.Extent(), ' ', color);
  for (int y = 0; y < count; ++y) canvas.Text(0, y, rows[y], color, view.Size().x);
}

}  // namespace

void DeletedMarker::SetDeleted(std::uint8_t recFlags) {
  bool deleted = (recFlags & kDeletedBit) != 0;
  // The dialog calls this after each event it finishes, so an unchanged state skips the redraw.
  if (deleted == deleted_) return;
  deleted_ = deleted;
  DrawView();
}

void DeletedMarker::Draw(tui::Canvas& canvas) {
  std::string text = DeletedText(deleted_ ? 1 : 0);
  // When not deleted, the text takes the frame's colour, as the marker sits on the dialog's top
  // row.
  canvas.Text(0, 0, text, Color(deleted_ ? tui::Role::PaneText : tui::Role::FrameActive), Size().x);
}

void QsoCounterPane::SetCurrent(std::int32_t n) {
  currentNo_ = n;
  DrawView();
}

void QsoCounterPane::SetTotal(std::int32_t n) {
  totalNo_ = n;
  DrawView();
}

void QsoCounterPane::Draw(tui::Canvas& canvas) {
  std::uint8_t color = Color(tui::Role::PaneText);
  canvas.Fill(Extent(), ' ', color);
  // The same colour is passed twice, so no part of the counter stands out.
  canvas.HotText(0, 0, CounterText(currentNo_, totalNo_), color, color, Size().x);
}

WorkedBeforePane::WorkedBeforePane(const tui::Rect& bounds, const EntryFlags& flags,
                                   const CheckState& checks, const CountryLookupState& lookup,
                                   const NameLists& lists)
    : tui::View(bounds), flags_(flags), checks_(checks), lookup_(lookup), lists_(lists) {}

void WorkedBeforePane::Draw(tui::Canvas& canvas) {
  auto rows = WorkedBeforeRows(flags_.news, checks_, lookup_.found, lists_, Size().x);
  DrawRows(canvas, *this, rows.data(), 2);
}

BandStatusPane::BandStatusPane(const tui::Rect& bounds, LogSummary& summary,
                               const CheckState& checks, EntryFlags& flags,
                               const CountryLookupState& lookup, const BandTable& bands,
                               const NameLists& lists)
    : tui::View(bounds),
      summary_(summary),
      checks_(checks),
      flags_(flags),
      lookup_(lookup),
      bands_(bands),
      lists_(lists) {}

void BandStatusPane::SetCountry(const std::string& name, const std::string& continent) {
  // Does not redraw; the Recount that follows does.
  status_.SetCountry(summary_, name, continent);
}

void BandStatusPane::Recount() {
  // The news flags are passed along because the worked-before pane draws from them.
  status_.Recount(summary_, checks_, flags_.news);
  DrawView();
}

void BandStatusPane::Draw(tui::Canvas& canvas) {
  auto rows = status_.Rows(checks_, lookup_.found, lookup_.current.name, bands_, lists_);
  DrawRows(canvas, *this, rows.data(), 3);
}

ZoneGridPane::ZoneGridPane(const tui::Rect& bounds, const LogSummary& summary,
                           const CheckState& checks, EntryFlags& flags, CountryLookupState& lookup,
                           const NameLists& lists)
    : tui::View(bounds),
      summary_(summary),
      checks_(checks),
      flags_(flags),
      lookup_(lookup),
      lists_(lists) {}

void ZoneGridPane::Recount() {
  grid_.Recount(summary_, checks_, lookup_.current);
  DrawView();
}

void ZoneGridPane::UpdateZoneFlags() {
  // The namespace is needed: inside the class, the plain name would find this method instead of
  // the free function.
  kelvo::UpdateZoneFlags(summary_, checks_, lookup_.current, flags_.news);
}

void ZoneGridPane::Draw(tui::Canvas& canvas) {
  auto rows = grid_.Rows(checks_, lists_);
  DrawRows(canvas, *this, rows.data(), 3);
}

}  // namespace kelvo
