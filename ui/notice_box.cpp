/*
 * Turns a text into cell geometry and runs it as a modal dialog. The layout is computed first,
 * without the application, and NoticeBox then builds the views straight from it. NoticeNotifier
 * sits on top and reduces the dialog's command to the notifier's two answers.
 */
#include "ui/notice_box.h"

#include <algorithm>
#include <memory>

#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace kelvo::ui {

namespace {
constexpr int kDesktopRows = 23;
constexpr int kColumns = 80;
}  // namespace

NoticeLayout LayoutNotice(const std::string& text) {
  NoticeLayout l;
  l.lines = SplitClosedLines(text, '~');
  for (int k = 1; k < kMessageLines; ++k)
    if (!l.lines[static_cast<std::size_t>(k)].empty()) ++l.counted;

  // Seven counted lines give h = 22 and top = (23 - 21) / 2 - 1 = 0, the tallest box the formula
  // places unclipped.
  int n = l.counted;
  int h = 2 * n + 8;
  int top = (kDesktopRows - (2 * n + 7)) / 2 - 1;
  if (h > kDesktopRows) {
    // More than nine lines: the formula would leave the desktop.
    h = kDesktopRows;
    top = 0;
  }
  int lmax = 0;
  for (const auto& line : l.lines) lmax = std::max(lmax, static_cast<int>(line.size()));
  // Seven columns go on each side of the longest line: 20 characters give w = 34 and left = 23.
  int w = lmax + 14;
  int left = (kColumns - lmax) / 2 - 7;
  if (w > kColumns) {
    w = kColumns;
    left = 0;
  }
  l.dialog = tui::Rect(left, top, left + w, top + h);
  for (int i = 1; i <= kMessageLines; ++i) {
    int len = static_cast<int>(l.lines[static_cast<std::size_t>(i - 1)].size());
    l.lineBounds[static_cast<std::size_t>(i - 1)] =
        tui::Rect((w - len) / 2, i + 1, (w + len) / 2, i + 2);
  }
  l.button = tui::Rect(w / 2 - 5, h - 3, w / 2 + 5, h - 1);
  return l;
}

tui::Command NoticeBox(tui::Application& app, const std::string& title, const std::string& text,
                       tui::HelpContext helpContext) {
  NoticeLayout l = LayoutNotice(text);
  tui::Dialog dialog(l.dialog, title);
  dialog.SetHelpCtx(helpContext);
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    dialog.Insert(std::make_unique<tui::StaticText>(l.lineBounds[i], l.lines[i]));
  dialog.Insert(std::make_unique<tui::Button>(l.button, "OK", tui::cmOK, tui::bfDefault));
  return app.ExecDialog(dialog);
}

std::uint16_t NoticeNotifier::Notify(const std::string& title, const std::string& text,
                                     std::uint16_t helpContext) {
  // Every command other than cmOK counts as a cancel.
  return NoticeBox(app_, title, text, helpContext) == tui::cmOK ? kNoticeOk : kNoticeCancel;
}

}  // namespace kelvo::ui
