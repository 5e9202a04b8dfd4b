/*
 * Colours needed spots in the terminal's text and puts the newest in the window's note, driven by
 * a hook that runs at each line end.
 */
#include "spots/views/terminal_spots.h"

#include "spots/views/spots_window.h"

namespace kelvo::spots_views {

TerminalSpotMarks::TerminalSpotMarks(const SpotContext& context,
                                     terminal_views::TerminalWindow& window)
    : context_(context), window_(window) {}

void TerminalSpotMarks::Attach() {
  window_.Text().SetLineEndHook([this](TextArea& area, int row) { OnLineEnd(area, row); });
}

void TerminalSpotMarks::OnLineEnd(TextArea& area, int row) {
  std::optional<SpotLine> line = ParseSpotLine(area.LineText(row));
  if (!line) return;
  // Counts every parsed spot, needed or not; relaxed order suffices as no other data depends on
  // it.
  classified_.fetch_add(1, std::memory_order_relaxed);
  ClassifiedSpot spot = ClassifySpot(*line, context_);
  if (!IsNeeded(spot.status)) return;
  const std::uint8_t attr = SpotColour(spot.status);
  for (int r = area.LineStart(row); r <= row; ++r) area.SetLineAttr(r, attr);
  window_.SetNote(SpotNoteText(spot), attr);
}

}  // namespace kelvo::spots_views
