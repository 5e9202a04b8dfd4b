/*
 * Builds each dialog as a local object, runs it modally and turns the text typed into the caller's
 * values. The Ask functions insert the controls, select the input line and pass a small record
 * with its layout to ExecWithRecord, which leaves the typed text in that record. AskRange sets its
 * results only on cmOK, while the others write theirs back after any command, so their callers
 * must look at the result before using the values. NumericValue does the reading of digits,
 * through DigitsAt and ClampedValue.
 */
#include "ui/input_dialogs.h"

#include <algorithm>
#include <memory>

#include "tui/button.h"
#include "tui/data_record.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/static_text.h"
#include "ui/masked_input_line.h"

namespace kelvo::ui {

namespace {

using tui::Rect;

// The result is two characters wide for every value a date part can hold, which keeps the parts at
// the offsets 0, 2 and 4 that AskDate reads: 7 gives "07", 0 gives two blanks and 123 is cut to
// "12".
std::string TwoDigits(int v) {
  if (v == 0) return "  ";
  std::string s = std::to_string(v);
  return v < 10 ? "0" + s : s.substr(0, 2);
}

std::uint8_t DigitsAt(const std::string& data, std::size_t at) {
  // A date typed only in part is valid input: "0315" has nothing at offset 4, so the year becomes
  // 0.
  if (at >= data.size()) return 0;
  return static_cast<std::uint8_t>(NumericValue(data.substr(at, 2)));
}

// The record of a dialog whose one data control is a line of `width`.
struct OneText {
  std::size_t width;
  std::string text;
};
// The record is taken by reference because its text is both the preset and the place the answer
// comes back to.
constexpr auto kOneTextLayout = [](auto& rec, auto& v) { rec.Str(v.text, v.width); };

// The width counts the slashes of the mask, although the line stores at most six digits.
constexpr std::size_t kDateWidth = 8;    // "99/99/99"
constexpr std::size_t kNumberWidth = 7;  // "9999999"
// Used for both the length limit of the lines and the width of their record fields, so that the
// two agree.
constexpr std::size_t kRangeWidth = 6;

// The two lines of AskRange.
struct RangeTexts {
  std::string start;
  std::string end;
};
constexpr auto kRangeLayout = [](auto& rec, auto& r) {
  rec.Str(r.start, kRangeWidth).Str(r.end, kRangeWidth);
};

tui::Button* AddButton(tui::Dialog& d, const Rect& r, const char* title, tui::Command c,
                       bool isDefault) {
  return d.Insert(
      std::make_unique<tui::Button>(r, title, c, isDefault ? tui::bfDefault : tui::bfNormal));
}

std::int32_t ClampedValue(const std::string& text) {
  long v = NumericValue(text);
  // The value is clamped before the cast, so a number too large for 32 bits ends at the limit
  // instead of wrapping.
  return static_cast<std::int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

tui::Command AskDate(tui::Application& app, const std::string& title, tui::HelpContext helpContext,
                     std::uint8_t& month, std::uint8_t& day, std::uint8_t& year) {
  std::string preset;
  // One part that is set is enough for a full preset: month 3, day 0 and year 95 give "03", two
  // blanks and "95".
  if (month != 0 || day != 0 || year != 0)
    preset = TwoDigits(month) + TwoDigits(day) + TwoDigits(year);

  tui::Dialog d(Rect(23, 3, 57, 14), title);
  d.SetHelpCtx(helpContext);
  d.Insert(std::make_unique<tui::StaticText>(Rect(13, 5, 22, 6), "mm/dd/yy"));
  AddButton(d, Rect(21, 8, 31, 10), "~S~earch", tui::cmOK, true);
  AddButton(d, Rect(3, 8, 13, 10), "Esca~p~e", tui::cmCancel, false);
  auto* line = d.Insert(std::make_unique<MaskedInputLine>(Rect(12, 4, 22, 5), "99/99/99"));
  d.Insert(std::make_unique<tui::Label>(Rect(11, 3, 17, 4), "~D~ate:", line));
  line->Select();

  OneText date{kDateWidth, preset};
  tui::Command result = tui::ExecWithRecord(app, d, date, kOneTextLayout);
  const std::string& data = date.text;
  month = DigitsAt(data, 0);
  day = DigitsAt(data, 2);
  year = DigitsAt(data, 4);
  return result;
}

tui::Command AskText(tui::Application& app, tui::HelpContext helpContext, const std::string& title,
                     const std::string& label, std::string& value, int width, char firstMaskChar,
                     char otherMaskChar) {
  if (width < 10) width = 10;
  // At 54 the dialog is 76 columns wide and runs from 2 to 78, so it still fits the 80 columns
  // assumed below. The value is cut along with the width.
  if (width > 54) {
    width = 54;
    value = value.substr(0, 54);
  }
  std::string mask = std::string(1, firstMaskChar) +
                     std::string(static_cast<std::size_t>(width - 1), otherMaskChar);

  // Centres the dialog, which is 22 columns wider than the text: width 20 gives left 19 and right
  // 61, with 19 columns free on either side.
  int left = (80 - width) / 2 - 11;
  int right = left + width + 22;
  tui::Dialog d(Rect(left, 4, right, 15), title);
  d.SetHelpCtx(helpContext);
  int w = right - left;
  // The button centres lie a quarter of the width either side of the middle. For w = 42 they are
  // 11 and 31, so the buttons cover 6 to 16 and 26 to 36.
  int q = w / 2 - w / 4;
  int p = w / 2 + w / 4;
  AddButton(d, Rect(q - 5, 8, q + 5, 10), "~A~ccept", tui::cmYes, true);
  AddButton(d, Rect(p - 5, 8, p + 5, 10), "Esca~p~e", tui::cmCancel, false);
  // The line is two columns wider than its mask, matching the two that MoreOnTheRight leaves out
  // of the text width.
  auto* line = d.Insert(std::make_unique<MaskedInputLine>(Rect(10, 4, width + 12, 5), mask));
  d.Insert(std::make_unique<tui::Label>(Rect(9, 3, static_cast<int>(label.size()) + 11, 4), label,
                                        line));
  line->Select();

  OneText text{mask.size(), value};
  tui::Command result = tui::ExecWithRecord(app, d, text, kOneTextLayout);
  value = text.text;
  return result;
}

tui::Command AskTextCapitalized(tui::Application& app, tui::HelpContext helpContext,
                                const std::string& title, const std::string& label,
                                std::string& value, int width) {
  return AskText(app, helpContext, title, label, value, width, 'U', 'X');
}

tui::Command AskNumber(tui::Application& app, tui::HelpContext helpContext,
                       const std::string& title, std::int32_t& value, std::int32_t low,
                       std::int32_t high) {
  tui::Dialog d(Rect(20, 3, 60, 15), title);
  d.SetHelpCtx(helpContext);
  auto* line = d.Insert(std::make_unique<MaskedInputLine>(Rect(16, 4, 25, 5), "9999999"));
  d.Insert(std::make_unique<tui::Label>(Rect(15, 3, 23, 4), "~N~umber:", line));
  d.Insert(std::make_unique<tui::StaticText>(
      Rect(11, 6, 37, 7), "Range is " + std::to_string(low) + " to " + std::to_string(high)));
  AddButton(d, Rect(25, 9, 35, 11), "~A~ccept", tui::cmOK, true);
  AddButton(d, Rect(5, 9, 15, 11), "Esca~p~e", tui::cmCancel, false);
  line->Select();

  // The field starts empty: what value held on entry is not shown, and it is overwritten even on
  // cancel.
  OneText number{kNumberWidth, ""};
  tui::Command result = tui::ExecWithRecord(app, d, number, kOneTextLayout);
  value = ClampedValue(number.text);
  return result;
}

void ClampRange(const std::string& startText, const std::string& endText, std::int32_t low,
                std::int32_t high, std::int32_t& start, std::int32_t& end) {
  // Start has to be settled first because end is raised to it. With a range of 1 to 500, "600" and
  // "20" give 500 and 500, and "30" and "10" give 30 and 30. The caller must pass low no greater
  // than high; otherwise start ends up at high, below low.
  start = ClampedValue(startText);
  if (start < low) start = low;
  if (start > high) start = high;
  end = ClampedValue(endText);
  if (end < start) end = start;
  if (end > high) end = high;
}

tui::Command AskRange(tui::Application& app, std::int32_t& start, std::int32_t& end,
                      std::int32_t low, std::int32_t high, const std::string& title,
                      tui::HelpContext helpContext) {
  tui::Dialog d(Rect(21, 3, 59, 17), title);
  d.SetHelpCtx(helpContext);
  auto* first =
      d.Insert(std::make_unique<tui::InputLine>(Rect(6, 4, 14, 5), static_cast<int>(kRangeWidth)));
  d.Insert(std::make_unique<tui::Label>(Rect(5, 3, 15, 4), "~S~tart No:", first));
  auto* second =
      d.Insert(std::make_unique<tui::InputLine>(Rect(24, 4, 32, 5), static_cast<int>(kRangeWidth)));
  d.Insert(std::make_unique<tui::Label>(Rect(23, 3, 33, 4), "~E~nd No:", second));
  std::string t = "Valid Range is " + std::to_string(low) + " to " + std::to_string(high);
  // The dialog is 38 wide with its middle at 19. "Valid Range is 1 to 500" has 23 characters, so
  // half is 11 and the text covers 7 to 30; an even length gets one spare column.
  int half = static_cast<int>(t.size()) / 2;
  d.Insert(std::make_unique<tui::StaticText>(Rect(18 - half, 7, half + 19, 8), t));
  AddButton(d, Rect(5, 11, 15, 13), "Esca~p~e", tui::cmCancel, false);
  AddButton(d, Rect(23, 11, 33, 13), "~A~ccept", tui::cmOK, true);
  first->Select();

  // Both lines start empty; the caller's start and end are not offered as a preset.
  RangeTexts typed;
  tui::Command result = tui::ExecWithRecord(app, d, typed, kRangeLayout);
  if (result == tui::cmOK) ClampRange(typed.start, typed.end, low, high, start, end);
  return result;
}

}  // namespace kelvo::ui
