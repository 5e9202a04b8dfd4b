/*
 * Draws a one-line percentage bar on standard error, redrawn in place. Start sets the total and
 * forces a first draw; Update then writes only when the whole percentage changes. Clear, which the
 * destructor also runs, wipes the line.
 */
#include "tools/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace kelvo {

TerminalProgress::TerminalProgress(std::string caption, bool quiet)
    : caption_(std::move(caption)), shown_(!quiet && isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { Clear(); }

void TerminalProgress::Start(std::int64_t total) {
  total_ = total;
  lastPercent_ = -1;
  Update(0);
}

void TerminalProgress::Update(std::int64_t done) {
  if (!shown_) return;
  const int percent =
      total_ > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / total_)) : 100;
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", caption_.c_str(), filled,
               "########################################", kWidth - filled, "", percent);
  std::fflush(stderr);
  drawn_ = true;
}

void TerminalProgress::Clear() {
  if (!drawn_) return;
  // Past the caption the bar takes 48 columns: 2 for the opening, 40 cells, 2 for the closing and
  // 4 for the percentage.
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(caption_.size()) + 48, "");
  std::fflush(stderr);
  drawn_ = false;
  lastPercent_ = -1;
}

}  // namespace kelvo
