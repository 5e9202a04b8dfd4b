/*
 * Keeps recent texts per history number and offers them in a modal drop-down beside an input line.
 * The store orders the texts newest first, and the icon view feeds it whenever its line loses the
 * focus, a record broadcast arrives or the list is about to open. Opening the list runs a
 * HistoryWindow; a pick reported by its list viewer ends the run with cmOK, and the text then goes
 * into the line.
 */
#include "tui/history.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/list_viewer.h"
#include "tui/window.h"

namespace kelvo::tui {

void HistoryStore::Add(std::uint8_t id, const std::string& text) {
  if (text.empty()) return;
  auto& list = lists_[id];
  // An equal entry is taken out first, so the text moves instead of appearing twice: adding "a" to
  // "b", "a" gives "a", "b".
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), text);
  // The newest stand in front, so cutting the tail drops the oldest.
  if (list.size() > maxPerId_) list.resize(maxPerId_);
}

const std::vector<std::string>& HistoryStore::Entries(std::uint8_t id) const {
  // Gives an unknown number something to refer to without creating an entry in the map.
  static const std::vector<std::string> kNone;
  auto it = lists_.find(id);
  return it == lists_.end() ? kNone : it->second;
}

namespace {

// The drop-down: a frame around the list and its scroll bar. Picking an
// entry ends it with OK; Esc, a click outside or the end of input cancel.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::vector<std::string> entries) : Window(bounds, "", 0) {
    SetFlags(wfClose);
    SetScheme(Scheme::Cyan);
    SetState(sfShadow, false);
    Rect in = Interior();
    // The column just right of the interior, on the frame.
    auto bar = std::make_unique<ScrollBar>(Rect(in.b.x, in.a.y, in.b.x + 1, in.b.y));
    // Plain pointers are taken before the moves below, which leave the unique_ptrs empty.
    ScrollBar* barRaw = bar.get();
    auto list = std::make_unique<StringListViewer>(in, 1, nullptr, barRaw, std::move(entries));
    list_ = list.get();
    Insert(std::move(bar));
    Insert(std::move(list));
  }

  StringListViewer* List() const { return list_; }

  void HandleEvent(Event& event) override {
    // Tested before the base class, so a press outside does nothing but close the list.
    if (event.what == EventKind::MouseDown && !MouseInView(event.mouse.where)) {
      ClearEvent(event);
      EndModal(cmCancel);
      return;
    }
    Window::HandleEvent(event);
    if (event.IsKey(KeyCode::Esc) || event.IsCommand(cmCancel)) {
      ClearEvent(event);
      EndModal(cmCancel);
    } else if (event.IsBroadcast(cmListItemSelected)) {
      ClearEvent(event);
      EndModal(cmOK);
    }
  }

 private:
  StringListViewer* list_;
};

constexpr std::uint8_t kSideLeft = 0xDE, kArrow = 0x19, kSideRight = 0xDD;

}  // namespace

History::History(const Rect& bounds, InputLine* link, std::uint8_t historyId, HistoryStore& store)
    : View(bounds), link_(link), historyId_(historyId), store_(store) {
  // The linked line leaves Down unhandled, and this option lets the icon act on it while the line
  // keeps the focus.
  AddOptions(ofPostProcess);
}

void History::Draw(Canvas& canvas) {
  std::uint8_t sides = Color(Role::HistorySides);
  canvas.Put(0, 0, kSideLeft, sides);
  canvas.Put(1, 0, kArrow, Color(Role::HistoryArrow));
  canvas.Put(2, 0, kSideRight, sides);
}

void History::RecordHistory(const std::string& text) { store_.Add(historyId_, text); }

Rect History::ListBounds() const {
  // Under the line, from one column left of it to one right of the icon.
  Rect r(link_->Bounds().a.x - 1, link_->Bounds().a.y - 1, Bounds().b.x + 1,
         link_->Bounds().b.y + 7);
  return Owner() ? r.Intersect(Owner()->Extent()) : r;
}

bool History::OpenList() {
  if (!Owner() || !link_) return false;
  if (!link_->GetState(sfFocused) && !link_->Focus()) return false;
  // Recorded before the list is built, so the current text heads the list and is not lost when a
  // pick replaces it. The window gets its own copy of the entries.
  RecordHistory(link_->Data());
  HistoryWindow win(ListBounds(), store_.Entries(historyId_));
  Command c = Owner()->ExecView(&win);
  int picked = win.List()->Focused();
  // An empty list has range 0 and focus 0, so the second test also keeps the index below valid.
  if (c != cmOK || picked >= win.List()->Range()) return false;
  link_->SetText(win.List()->List()[static_cast<std::size_t>(picked)]);
  link_->DrawView();
  return true;
}

void History::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::MouseDown:
      ClearEvent(event);
      OpenList();
      break;
    case EventKind::KeyDown:
      if (link_ && link_->GetState(sfFocused) && event.IsKey(KeyCode::Down)) {
        ClearEvent(event);
        OpenList();
      }
      break;
    case EventKind::Broadcast:
      // Every line's loss of focus is broadcast with the line as info, so it is matched against
      // the linked one; cmRecordHistory applies whatever its info.
      if ((event.message.command == cmReleasedFocus && event.message.info == link_) ||
          event.message.command == cmRecordHistory)
        if (link_) RecordHistory(link_->Data());
      break;
    default:
      break;
  }
}

}  // namespace kelvo::tui
