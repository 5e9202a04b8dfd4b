/*
 * Shows a contact's exported fields in a modal dialog and stores back just the editable ones whose
 * text was changed. A KeptFieldEditor loads the contact first and stays alive until the end,
 * supplying the lines to edit, the full list and the old values for the comparison after Accept.
 * Filling a line and testing it for change both go through Shown, so the two must keep using the
 * same conversion.
 */
#include "adif/views/kept_fields_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "adif/adif_text.h"
#include "adif/kept_transfer.h"
#include "platform/notice_lines.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"
#include "tui/static_text.h"
#include "ui/notice_box.h"

namespace kelvo::adif_views {

namespace {

using tui::Rect;

constexpr int kValueWidth = 120;  // the longest value typed

// The full list, read only: one field a row.
class FieldRows : public tui::ListViewer {
 public:
  FieldRows(const Rect& bounds, std::vector<std::string> rows)
      : tui::ListViewer(bounds, 1, nullptr, nullptr), rows_(std::move(rows)) {
    // Counts the member, since the parameter has been moved from by now.
    SetRange(static_cast<int>(rows_.size()));
  }
  std::string GetText(int item, int maxLen) const override {
    // Tested before the cast below, which would turn a negative item into a huge index.
    if (item < 0 || item >= static_cast<int>(rows_.size())) return {};
    return rows_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxLen));
  }

 private:
  std::vector<std::string> rows_;
};

// A value as the screen shows it (code page 437).
std::string Shown(std::string_view adif) {
  // The conversion needs this flag, but its answer is dropped: the dialog detects changes by
  // comparing shown texts.
  bool replaced = false;
  return WithoutControls(AdifTextToLog(adif, replaced));
}

std::vector<std::string> RowsOf(const std::vector<ExportedField>& fields) {
  std::vector<std::string> rows;
  for (const ExportedField& f : fields) {
    std::string name = f.name;
    // Short names are padded so that values line up: "CALL" gets 14 blanks and the separator, and
    // its value starts at offset 19. A name over 18 characters is not cut and pushes its value to
    // the right.
    if (name.size() < 18) name.resize(18, ' ');
    rows.push_back(name + " " + Shown(f.value));
  }
  return rows;
}

}  // namespace

void RunKeptFieldsDialog(tui::Application& app, const LogBookFile& log, const ExportTables& tables,
                         std::int32_t n) {
  // Stored contacts run from 1 to NextRecordNo() - 1: when that call gives 8, contact 7 is
  // accepted and 8 is refused.
  if (n < 1 || n >= log.NextRecordNo()) {
    ui::NoticeBox(app, "Message",
                  NoticeLines("Save the contact first: a contact not in the logbook "
                              "has no ADIF fields yet."),
                  hcKeptFields);
    return;
  }
  KeptFieldEditor editor(tables);
  if (!editor.Load(log, n)) {
    ui::NoticeBox(app, "ERROR", NoticeLines(editor.Failure() + "."), hcKeptFields);
    return;
  }
  tui::Dialog d(Rect(1, 0, 79, 24), "ADIF Fields of Contact " + std::to_string(n));
  d.SetHelpCtx(hcKeptFields);
  // Pointers to lines the dialog owns, in the order of kEditableKeptFields; the loop after Accept
  // pairs them by index.
  std::vector<tui::InputLine*> lines;
  int row = 1;
  // Rows start at 1 and the heading below sits on row 12, so eleven editable fields fit before
  // they overlap it.
  for (const char* name : kEditableKeptFields) {
    auto* line =
        d.Insert(std::make_unique<tui::InputLine>(Rect(14, row, 76, row + 1), kValueWidth));
    line->SetText(Shown(editor.Value(name)));
    d.Insert(
        std::make_unique<tui::Label>(Rect(2, row, 14, row + 1), std::string(name) + ":", line));
    lines.push_back(line);
    ++row;
  }
  d.Insert(std::make_unique<tui::StaticText>(Rect(2, 12, 76, 13),
                                             "Every field the contact is exported with:"));
  d.Insert(std::make_unique<FieldRows>(Rect(2, 13, 76, 20), RowsOf(editor.Fields())));
  d.Insert(
      std::make_unique<tui::Button>(Rect(20, 21, 32, 23), "~A~ccept", tui::cmOK, tui::bfDefault));
  d.Insert(std::make_unique<tui::Button>(Rect(46, 21, 58, 23), "Esca~p~e", tui::cmCancel,
                                         tui::bfNormal));
  lines.front()->Select();
  // Every other way out returns here, before anything reaches Store.
  if (app.ExecDialog(d) != tui::cmOK) return;

  std::vector<std::pair<std::string, std::string>> typed;
  std::string room;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Unchanged on the screen is unchanged: a value the screen cannot show
    // exactly is not replaced by what it shows.
    if (lines[i]->Data() == Shown(editor.Value(kEditableKeptFields[i]))) continue;
    // Copied into its own string at once, because room is used again for the next field.
    typed.emplace_back(kEditableKeptFields[i], std::string(LogTextToAdif(lines[i]->Data(), room)));
  }
  if (!editor.Store(log, typed))
    ui::NoticeBox(app, "ERROR", NoticeLines(editor.Failure() + "."), hcKeptFields);
}

}  // namespace kelvo::adif_views
