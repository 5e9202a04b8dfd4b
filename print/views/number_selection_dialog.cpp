/*
 * Builds a modal dialog with a three by three grid of number fields and runs it on the caller's
 * array. The texts are cleared first and the texts typed go back into the same array, so the
 * caller has to check the returned command before using them.
 */
#include "print/views/number_selection_dialog.h"

#include <array>
#include <memory>

#include "tui/button.h"
#include "tui/data_record.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/static_text.h"

namespace kelvo::print_views {

namespace {

using tui::Rect;

// The nine lines in order.
constexpr auto kNumbersLayout = [](auto& rec, auto& numbers) {
  // Visits the texts in array order, the order in which the dialog inserts its fields.
  for (auto& n : numbers) rec.Str(n, print::kSelectedNumberWidth);
};

}  // namespace

// Desktop columns 15..65, rows 2..19: three rows of three fields, each
// under its label, then the two buttons.
tui::Command NumberSelectionDialog(tui::Application& app, const std::string& title,
                                   print::SelectedNumbers& numbers) {
  for (std::string& n : numbers) n.clear();
  tui::Dialog d(Rect(15, 2, 66, 20), title + " -> Number Selection");
  d.SetHelpCtx(hcNumberSelection);
  std::array<tui::InputLine*, print::kSelectedNumberCount> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The remainder gives the column and the quotient the row: i = 4 is column 1, row 1, so x = 20
    // and y = 6. The label sits one row higher.
    const int x = 5 + 15 * static_cast<int>(i % 3);
    const int y = 3 + 3 * static_cast<int>(i / 3);
    fields[i] = d.Insert(
        std::make_unique<tui::InputLine>(Rect(x, y, x + 8, y + 1), print::kSelectedNumberWidth));
    const std::string label = "QSO # ~" + std::to_string(i + 1) + "~:";
    d.Insert(std::make_unique<tui::Label>(Rect(x - 1, y - 1, x + 9, y), label, fields[i]));
  }
  d.Insert(std::make_unique<tui::Button>(Rect(10, 13, 21, 15), "Esca~p~e", tui::cmCancel,
                                         tui::bfNormal));
  d.Insert(
      std::make_unique<tui::Button>(Rect(30, 13, 41, 15), "~A~ccept", tui::cmOK, tui::bfDefault));
  // Puts the cursor in the first field, so that typing starts with number 1.
  fields[0]->Select();
  return tui::ExecWithRecord(app, d, numbers, kNumbersLayout);
}

}  // namespace kelvo::print_views
