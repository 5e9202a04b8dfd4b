/*
 * Finds an earlier contact with the same call, shows it and trades it with the dialog's contact.
 * SearchDupes settles only the number and the "Dupe" command; ShowDupe must follow to load the
 * fields, and FindNextDupe then swaps what was loaded.
 */
#include "entry/views/dupe_pane.h"

#include <string>

#include "registry/help_contexts.h"
#include "tui/application.h"
#include "ui/notice_box.h"

namespace kelvo {

DupePane::DupePane(const tui::Rect& bounds, tui::Application& app, const LogBookFile& log,
                   QslManagerLookup qslManager, EntryFlags& flags)
    : tui::View(bounds), app_(app), log_(log), qslManager_(std::move(qslManager)), flags_(flags) {}

void DupePane::SetDupeRecNo(std::int32_t n) {
  dupeRecNo_ = n;
  DrawView();
}

void DupePane::SearchDupes(std::string_view call, std::int32_t ownRecNo) {
  SetDupeRecNo(kNoDupe);
  SetDupeRecNo(FindDupe(log_.RecentCalls(), call, ownRecNo));
  if (dupeRecNo_ == kNoDupe) {
    app_.DisableCommand(cmNextDupe);
    flags_.DupeMode = false;
  } else {
    app_.EnableCommand(cmNextDupe);
  }
}

void DupePane::ShowDupe() {
  // Refuses kNoDupe and numbers not yet stored. After a swap the pane can hold a new contact's
  // number, which equals NextRecordNo and has no record to read.
  if (dupeRecNo_ <= 0 || dupeRecNo_ >= log_.NextRecordNo()) return;
  QsoRecord rec;
  std::string remark;
  // A failed read leaves the pane's previous form in place.
  if (!log_.ReadContact(dupeRecNo_, rec, remark)) return;
  RecordToForm(dupeForm_, rec, remark, qslManager_);
  DrawView();
}

void DupePane::FindNextDupe(EntryForm& form, std::int32_t& recNo) {
  if (dupeRecNo_ < 0) {
    ui::NoticeBox(app_, "Warning", "Dupe Record not Found~", hcDupeNotFound);
  } else {
    SwapWithDupe(form, recNo, dupeForm_, dupeRecNo_);
  }
  flags_.DupeMode = !flags_.DupeMode;
  DrawView();
}

void DupePane::Draw(tui::Canvas& canvas) {
  std::uint8_t color = Color(tui::Role::PaneText);
  canvas.Fill(Extent(), ' ', color);
  auto rows = DupeRows(dupeRecNo_, dupeForm_, Size().x);
  for (int y = 0; y < 3; ++y) canvas.Text(0, y, rows[static_cast<std::size_t>(y)], color, Size().x);
}

}  // namespace kelvo
