/*
 * Runs a field's check on the key that leaves the field. The masked line handles the key first,
 * then the field's table row decides whether the key counts, and which broadcasts or which notice
 * follow.
 */
#include "entry/views/entry_fields.h"

#include <string>

#include "tui/application.h"
#include "tui/group.h"
#include "ui/notice_box.h"

namespace kelvo {

CheckedField::CheckedField(const tui::Rect& bounds, EntryField field, FieldCheckEnv env)
    : ui::MaskedInputLine(bounds, std::string(FieldCheck(field).mask)),
      info_(FieldCheck(field)),
      env_(env) {}

bool CheckedField::Triggers(const tui::Event& event) const {
  if (event.what != tui::EventKind::KeyDown) return false;
  if (info_.trigger == CheckTrigger::AnyUnhandledKey) return true;
  if (info_.trigger != CheckTrigger::TabOrEnter) return false;
  KeyInput key = tui::CtrlToArrow(event.key);
  return key.mods == 0 && (key.code == KeyCode::Tab || key.code == KeyCode::Enter);
}

void CheckedField::HandleEvent(tui::Event& event) {
  ui::MaskedInputLine::HandleEvent(event);
  // Tested after the line has had the event, so a key it used up is no longer a key-down and runs
  // no check.
  if (!Triggers(event)) return;
  // The event stays pending whatever the check finds.
  if (RunFieldCheck(info_.field, Data(), env_.bands, env_.lists, env_.checks)) {
    for (std::uint16_t command : info_.Broadcasts())
      tui::SendMessage(Owner(), tui::EventKind::Broadcast, command);
  } else if (tui::Application* app = App()) {
    ui::NoticeBox(*app, "", std::string(info_.errorText), info_.helpContext);
  }
}

}  // namespace kelvo
