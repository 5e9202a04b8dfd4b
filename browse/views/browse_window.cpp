/*
 * Shows the logbook as a scrolling table and opens a contact on a double click. A window builds
 * two scroll bars and the interior, which takes its column widths and scroll limits from the
 * logbook once, at construction. Each draw turns the scroll position into contact numbers and
 * reads those contacts from the file into local buffers. Opening a contact instead reads it into
 * the logbook's shared form, which the editor works from. The functions at the end choose the
 * starting position, keep it in the caller's variable and hand the window to the application.
 */
#include "browse/views/browse_window.h"

#include <memory>

#include "browse/browse_lines.h"
#include "logbook/logbook_names.h"
#include "logbook/qso_conversion.h"
#include "registry/help_contexts.h"
#include "ui/input_dialogs.h"
#include "ui/notice_box.h"

namespace kelvo {

namespace {}

// The members are set in the order the class declares them: sources_ first, as the number width is
// read from it, then the fixed width, which needs the number width.
BrowseInterior::BrowseInterior(const tui::Rect& bounds, tui::ScrollBar* hScrollBar,
                               tui::ScrollBar* vScrollBar, BrowseSources sources)
    : tui::Scroller(bounds, hScrollBar, vScrollBar),
      sources_(std::move(sources)),
      numberWidth_(BrowseNumberWidth(sources_.log.NextRecordNo() - 1)),
      fixedWidth_(BrowseFixedWidth(numberWidth_)) {
  AddOptions(tui::ofFramed);
  // The height is the contacts plus the two header rows: with 100 contacts the next number is 101
  // and the limit 102.
  SetLimit(fixedWidth_ + kBrowseScrollWidth, sources_.log.NextRecordNo() + 1);
}

void BrowseInterior::DrawRow(tui::Canvas& canvas, int y, const std::string& fixed,
                             const std::string& scrolling, std::uint8_t attr) const {
  int width = Size().x;
  canvas.Fill(tui::Rect(0, y, width, y + 1), ' ', attr);
  canvas.Text(0, y, fixed, attr, std::min(fixedWidth_, width));
  if (width <= fixedWidth_) return;
  // Only this part follows the horizontal position; a position beyond the end of the text leaves
  // the row blank.
  std::size_t from = static_cast<std::size_t>(delta_.x);
  if (from < scrolling.size())
    canvas.Text(fixedWidth_, y, std::string_view(scrolling).substr(from), attr,
                width - fixedWidth_);
}

void BrowseInterior::Draw(tui::Canvas& canvas) {
  for (int row = 0; row < 2 && row < Size().y; ++row) {
    BrowseLine header = BrowseHeaderLine(row, numberWidth_);
    DrawRow(canvas, row, header.fixed, header.scrolling, kBrowseHeaderAttr);
  }
  // Lines are read without the shared record buffer, which an open edit
  // dialog above the window may hold.
  QsoRecord rec;
  std::string remark;
  EntryForm form;
  std::int32_t last = sources_.log.NextRecordNo() - 1;
  for (int row = 2; row < Size().y; ++row) {
    std::int32_t n = ContactAtRow(row);
    // A contact that cannot be read leaves a blank row here; the failure is told only when the
    // operator opens it.
    if (n < 1 || n > last || !sources_.log.ReadContact(n, rec, remark)) {
      DrawRow(canvas, row, {}, {}, kBrowseEvenAttr);
      continue;
    }
    // The colour goes by the contact's number, not by the row, so a contact keeps it while the
    // table scrolls.
    std::uint8_t attr = (n % 2 == 1) ? kBrowseOddAttr : kBrowseEvenAttr;
    BrowseLine line;
    if (rec.Deleted()) {
      line = DeletedBrowseLine(numberWidth_);
    } else {
      RecordToForm(form, rec, remark, sources_.qslManager);
      line = BrowseLineOf(n, form, numberWidth_);
    }
    DrawRow(canvas, row, line.fixed, line.scrolling, attr);
  }
}

// True means the click was used, also when the read failed and a notice took the editor's place.
// False, for a row without a contact, lets the click go on to the scroller.
bool BrowseInterior::OpenContactAt(int row) {
  std::int32_t n = ContactAtRow(row);
  if (n < 1 || n > sources_.log.NextRecordNo() - 1) return false;
  if (!sources_.log.ReadQso(sources_.log.Form(), n, sources_.qslManager)) {
    // Never an editor showing another contact under this number.
    if (app_)
      ui::NoticeBox(*app_, "ERROR", ReadFailureText(sources_.log.LogPath(), n), hcBrowseWindow);
    return true;
  }
  if (sources_.openEditor) sources_.openEditor(n);
  // The dialog may have changed the contact.
  DrawView();
  return true;
}

void BrowseInterior::HandleEvent(tui::Event& event) {
  if (event.what == tui::EventKind::MouseDown && event.mouse.doubleClick) {
    tui::Point local = MakeLocal(event.mouse.where);
    if (Extent().Contains(local) && OpenContactAt(local.y)) {
      ClearEvent(event);
      return;
    }
  }
  tui::Scroller::HandleEvent(event);
}

BrowseWindow::BrowseWindow(const tui::Rect& bounds, std::string title, BrowseSources sources,
                           std::int32_t browseStart)
    : tui::Window(bounds, std::move(title), 0) {
  SetFlags(static_cast<std::uint8_t>(Flags() & ~(tui::wfMove | tui::wfGrow)));
  SetHelpCtx(hcBrowseWindow);
  tui::Rect inner = Interior();
  // The bars lie just outside the interior, at its right and below it, and take no room from the
  // table.
  auto vBar =
      std::make_unique<tui::ScrollBar>(tui::Rect(inner.b.x, inner.a.y, inner.b.x + 1, inner.b.y));
  auto hBar =
      std::make_unique<tui::ScrollBar>(tui::Rect(inner.a.x, inner.b.y, inner.b.x, inner.b.y + 1));
  vBar->AddOptions(tui::ofPostProcess);
  hBar->AddOptions(tui::ofPostProcess);
  // The window owns the bars; the interior gets plain pointers to them, so they are made and
  // inserted first.
  tui::ScrollBar* v = Insert(std::move(vBar));
  tui::ScrollBar* h = Insert(std::move(hBar));
  interior_ = Insert(std::make_unique<BrowseInterior>(inner, h, v, std::move(sources)));
  // Done after the interior has set its limits. A start of 0 puts contact 1 in the first data row,
  // a start of 41 puts contact 42 there.
  interior_->ScrollTo(0, browseStart);
}

BrowseWindow* OpenBrowse(tui::Application& app, const BrowseSources& sources,
                         std::int32_t browseStart) {
  auto window = std::make_unique<BrowseWindow>(tui::Rect(0, 0, 80, 23), sources.log.LogPath(),
                                               sources, browseStart);
  // Taken before the window is moved into the application, which owns it from then on.
  BrowseWindow* raw = window.get();
  raw->Contents().TellThrough(app);
  app.InsertWindow(std::move(window));
  return raw;
}

void BrowseLog(tui::Application& app, const BrowseSources& sources, std::int32_t& browseStart) {
  browseStart = 0;
  OpenBrowse(app, sources, browseStart);
}

void AskBrowseStart(tui::Application& app, const BrowseSources& sources,
                    std::int32_t& browseStart) {
  std::int32_t next = sources.log.NextRecordNo();
  std::int32_t number = 0;
  tui::Command result = ui::AskNumber(app, hcBrowseStart, "Browse Start No", number, 1, next - 1);
  // The position is written before the answer is looked at, so Esc changes the caller's variable
  // too, though no window opens.
  browseStart = BrowseStartFor(number, next);
  if (result != tui::cmCancel) OpenBrowse(app, sources, browseStart);
}

}  // namespace kelvo
