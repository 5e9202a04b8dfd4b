#include "ui/progress_window.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace kelvo::ui {

namespace {

constexpr auto kMinRefreshGap = std::chrono::milliseconds(50);
constexpr std::size_t kCaptionMax = 255;

// One line of text on blanks, from its first column.
class ProgressLine : public tui::View {
 public:
  ProgressLine(const tui::Rect& bounds, std::function<std::string()> text)
      : View(bounds), text_(std::move(text)) {}
  void Draw(tui::Canvas& canvas) override {
    std::uint8_t color = Color(tui::Role::StaticText);
    canvas.Fill(Extent(), ' ', color);
    canvas.Text(0, 0, text_(), color);
  }

 private:
  std::function<std::string()> text_;
};

}  // namespace

std::int32_t ProgressPercentage(std::int32_t current, std::int32_t total) {
  if (total == 0) return 100;
  // Exact integer rounding: the scaled floating-point form misrounds halves.
  std::int64_t num = 200 * static_cast<std::int64_t>(current);
  std::int64_t den = 2 * static_cast<std::int64_t>(total);
  if (den < 0) {
    num = -num;
    den = -den;
  }
  std::int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
  return static_cast<std::int32_t>(q);
}

std::string ProgressCounterText(std::int32_t current, std::int32_t total, std::int32_t percentage) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "  QSO %d of %d -> %d Percent Complete", current, total,
                percentage);
  return buf;
}

// The window's columns on the desktop: 15..65, wider when a text of
// `textWidth` needs more than the 46 columns of its lines, as far as the
// desktop's 80 columns go, always centred on column 40.
tui::Rect ProgressBounds(std::size_t textWidth) {
  const int width = std::clamp(static_cast<int>(textWidth) + 4, 50, 80);
  const int left = 40 - width / 2;
  return tui::Rect(left, 5, left + width, 13);
}

ProgressWindow::ProgressWindow(tui::Application& app, const std::string& caption)
    : Window(tui::Rect(15, 5, 65, 13), "", 0), app_(app), caption_(caption.substr(0, kCaptionMax)) {
  SetFlags(0);
  int w = Size().x;
  for (auto [row, text] :
       {std::pair<int, std::function<std::string()>>{2, [this] { return caption_; }},
        {4, [this] { return CounterText(); }}}) {
    View* line =
        Insert(std::make_unique<ProgressLine>(tui::Rect(2, row, w - 2, row + 1), std::move(text)));
    line->SetGrowMode(tui::gfGrowHiX);
  }
  WidenFor(caption_.size());
}

void ProgressWindow::WidenFor(std::size_t textWidth) {
  const tui::Rect wanted = ProgressBounds(textWidth);
  if (wanted.Width() > Size().x) ChangeBounds(wanted);
}

void ProgressWindow::SetProgressTotal(std::int32_t total) {
  total_ = total;
  // Room for the counter of the last contact, so that no number is cut.
  WidenFor(ProgressCounterText(total, total, 100).size());
}

void ProgressWindow::SetProgressValue(std::int32_t current) {
  current_ = current;
  percentage_ = ProgressPercentage(current_, total_);
  std::string text = CounterText();
  if (text == shownText_) return;
  auto now = std::chrono::steady_clock::now();
  bool due =
      percentage_ != shownPercentage_ || current_ >= total_ || now - shownAt_ >= kMinRefreshGap;
  DrawView();
  if (!due) return;
  shownText_ = std::move(text);
  shownPercentage_ = percentage_;
  shownAt_ = now;
  app_.Refresh();
}

tui::WindowGuard<ProgressWindow> OpenProgressWindow(tui::Application& app,
                                                    const std::string& caption) {
  return tui::WindowGuard<ProgressWindow>(app, std::make_unique<ProgressWindow>(app, caption));
}

}  // namespace kelvo::ui
