// The status line: one row at the bottom with the key items of the
// definition that covers the current help context, then the hint of that
// context after a bar. It sees every key before the views do: a key of an
// item of the current definition becomes that item's command (items with
// empty text are not shown but their keys work); a click on a shown item
// sends its command. Items whose command is disabled are greyed and do
// nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tui/application.h"

namespace kelvo::tui {

struct StatusItem {
  std::string text;  // "~F1~ Help"; empty: invisible, the key still works
  KeyInput key;
  Command command = 0;
};

// The items shown while the help context lies in [min, max].
struct StatusDef {
  HelpContext min = 0;
  HelpContext max = 0xFFFF;
  std::vector<StatusItem> items;
};

using HintFunction = std::function<std::string(HelpContext)>;

// The definition that covers `ctx` (the first one in the list), or null.
const StatusDef* FindStatusDef(const std::vector<StatusDef>& defs, HelpContext ctx);

class StatusLine : public StatusLineView {
 public:
  // The hint is cut before this screen column (the free-memory view stands there).
  static constexpr int kHintEnd = 69;

  StatusLine(const Rect& bounds, std::vector<StatusDef> defs, HintFunction hint = {});

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void Update() override;

  HelpContext Context() const { return ctx_; }
  // The shown item under a screen position, or null.
  const StatusItem* ItemAt(Point global) const;

 private:
  const StatusDef* Current() const { return FindStatusDef(defs_, ctx_); }

  std::vector<StatusDef> defs_;
  HintFunction hint_;
  HelpContext ctx_ = hcNoContext;
};

}  // namespace kelvo::tui
