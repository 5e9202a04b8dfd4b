/*
 * Adds dialog keys and modal endings to Window, which sees each event first, so an Esc or Enter
 * that a control has used up does nothing more here.
 */
#include "tui/dialog.h"

namespace kelvo::tui {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), 0) {
  SetScheme(Scheme::Gray);
  SetFlags(wfMove | wfClose);
}

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  switch (event.what) {
    case EventKind::KeyDown:
      if (event.IsKey(KeyCode::Esc)) {
        event = Event::MakeCommand(cmCancel);
        HandleEvent(event);
        ClearEvent(event);
      } else if (event.IsKey(KeyCode::Enter)) {
        Event b = Event::MakeBroadcast(cmDefault);
        // The qualified call takes the broadcast straight to Group's handling and skips the
        // overrides in Window, Dialog and classes derived from them.
        Group::HandleEvent(b);
        ClearEvent(event);
      }
      break;
    case EventKind::Command:
      switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          // Outside a modal run OK, yes and no stay in the event for the caller to deal with.
          if (GetState(sfModal)) {
            EndModal(event.message.command);
            ClearEvent(event);
          } else if (event.message.command == cmCancel) {
            ClearEvent(event);
            Close();  // a modeless dialog is gone after this
            return;
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool Dialog::Valid(Command command) {
  // Cancel is answered without asking Window::Valid, so no check made there can refuse it.
  if (command == cmCancel) return true;
  return Window::Valid(command);
}

}  // namespace kelvo::tui
