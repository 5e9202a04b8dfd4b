/*
 * Paints the shaded background beneath its child views and lets them handle each event before
 * acting on cmNext itself.
 */
#include "tui/desktop.h"

#include "tui/colors.h"

namespace kelvo::tui {

Desktop::Desktop(const Rect& bounds) : Group(bounds) { SetGrowMode(gfGrowHiX | gfGrowHiY); }

void Desktop::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), 0xB0, attr::kDesktop);
  DrawChildren(canvas);
}

void Desktop::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.IsCommand(cmNext)) {
    // The back-most window comes to the front.
    for (View* v : Children())
      if (v->Selectable()) {
        // Stopping at the first selectable child keeps one cmNext to one selection.
        v->Select();
        break;
      }
    ClearEvent(event);
  }
}

}  // namespace kelvo::tui
