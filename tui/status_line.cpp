/*
 * Shows the key items for the current help context and turns their keys and clicks into commands.
 * Update stores the context in ctx_, and drawing, hit testing and key handling all pick their
 * definition by it. Events are rewritten in place, so the caller goes on with a command instead of
 * a key or click.
 */
#include "tui/status_line.h"

#include <algorithm>

namespace kelvo::tui {

// Both ends of a range count, and the first match wins, so a catch-all definition belongs last.
// The result points into the list and is valid only while that list is unchanged.
const StatusDef* FindStatusDef(const std::vector<StatusDef>& defs, HelpContext ctx) {
  for (const StatusDef& d : defs)
    if (ctx >= d.min && ctx <= d.max) return &d;
  return nullptr;
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs, HintFunction hint)
    : StatusLineView(bounds), defs_(std::move(defs)), hint_(std::move(hint)) {
  SetGrowMode(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

void StatusLine::Update() {
  Application* app = App();
  HelpContext ctx = app ? app->CurrentHelpCtx() : hcNoContext;
  if (ctx != ctx_) {
    ctx_ = ctx;
    DrawView();
  }
}

void StatusLine::Draw(Canvas& c) {
  c.Fill(Extent(), ' ', attr::kMenuNormal);
  int x = 0;
  if (const StatusDef* def = Current()) {
    for (const StatusItem& item : def->items) {
      if (item.text.empty()) continue;
      bool enabled = CommandEnabled(item.command);
      std::uint8_t normal = enabled ? attr::kMenuNormal : attr::kMenuDisabled;
      std::uint8_t hot = enabled ? attr::kMenuShortcut : attr::kMenuDisabled;
      // One blank on each side: an item of length 7 takes 9 columns. ItemAt repeats this sum, so
      // the two must change together.
      int w = MarkedLength(item.text) + 2;
      if (x + w > Size().x) break;
      c.HotText(x + 1, 0, item.text, normal, hot);
      x += w;
    }
  }
  std::string hint = hint_ ? hint_(ctx_) : std::string();
  // kHintEnd is a screen column, so the view's own screen position is taken off. At screen column
  // 0, 80 wide, with items ending at 20, the hint starts at 22 and has 69 - 20 - 2 = 47 columns.
  int end = std::min(Size().x, kHintEnd - MakeGlobal({0, 0}).x);
  if (!hint.empty() && x + 2 < end) {
    c.Put(x, 0, 0xB3, attr::kMenuNormal);
    c.Text(x + 2, 0, hint, attr::kMenuNormal, end - x - 2);
  }
}

const StatusItem* StatusLine::ItemAt(Point global) const {
  if (!MouseInView(global)) return nullptr;
  const StatusDef* def = Current();
  if (!def) return nullptr;
  int local = MakeLocal(global).x;
  int x = 0;
  for (const StatusItem& item : def->items) {
    if (item.text.empty()) continue;
    int w = MarkedLength(item.text) + 2;
    if (local >= x && local < x + w) return &item;
    x += w;
  }
  return nullptr;
}

void StatusLine::HandleEvent(Event& event) {
  switch (event.what) {
    case EventKind::KeyDown: {
      // The help context may have changed since the last idle call.
      Update();
      const StatusDef* def = Current();
      if (!def) return;
      for (const StatusItem& item : def->items) {
        // Items without a key are passed over, and a disabled item does not stop the search, so a
        // later item with the same key can still match.
        if (item.key.code != KeyCode::None && item.key == event.key &&
            CommandEnabled(item.command)) {
          event = Event::MakeCommand(item.command);
          return;
        }
      }
      return;
    }
    case EventKind::MouseDown: {
      const StatusItem* item = ItemAt(event.mouse.where);
      if (item && CommandEnabled(item->command))
        event = Event::MakeCommand(item->command);
      else
        ClearEvent(event);
      return;
    }
    case EventKind::Broadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      return;
    default:
      return;
  }
}

}  // namespace kelvo::tui
