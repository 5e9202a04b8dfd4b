/*
 * Lets the user pick a file by typing a name or by moving through a two-column listing. The list
 * reports focus moves and double clicks to its owner by broadcast, and the dialog answers by
 * copying the focused name into the name line and refreshing the info pane. OK and double clicks
 * both end in Apply, which either settles the chosen path or relists with a new directory or
 * wildcard. The directory and wildcard held by the dialog describe what is listed, so they change
 * only together with a successful read.
 */
#include "tui/file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "tui/history.h"

namespace kelvo::tui {

// ---- FileList -------------------------------------------------------------

FileList::FileList(const Rect& bounds) : View(bounds) { AddOptions(ofSelectable | ofFirstClick); }

// Sends no cmFileFocused, so the name line keeps its text after a relisting; the caller has to
// refresh the info pane itself.
void FileList::SetEntries(std::vector<FileEntry> entries) {
  entries_ = std::move(entries);
  focused_ = 0;
  firstColumn_ = 0;
  DrawView();
}

// Any index is accepted and clamped, so key handling may overshoot. An empty list returns early,
// since there is no valid index to clamp to.
void FileList::FocusItem(int index) {
  if (entries_.empty()) return;
  index = std::max(0, std::min(index, static_cast<int>(entries_.size()) - 1));
  focused_ = index;
  int col = index / std::max(1, Rows());
  if (col < firstColumn_) firstColumn_ = col;
  // Two columns are visible, so the focused one becomes the right-hand one. With 9 rows, index 20
  // lies in column 2, and a first column of 0 moves to 1.
  if (col > firstColumn_ + 1) firstColumn_ = col - 1;
  DrawView();
  SendMessage(Owner(), EventKind::Broadcast, cmFileFocused, this);
}

void FileList::SetState(std::uint16_t flag, bool enable) {
  // Read before the base class handles the flag, so that enabling a focus already held does not
  // count as gaining it.
  bool gained = (flag & sfFocused) && enable && !GetState(sfFocused);
  View::SetState(flag, enable);
  if (gained && !entries_.empty()) SendMessage(Owner(), EventKind::Broadcast, cmFileFocused, this);
}

int FileList::ItemAt(Point global) const {
  Point p = MakeLocal(global);
  if (!Extent().Contains(p)) return -1;
  int col = firstColumn_ + p.x / std::max(1, ColumnWidth());
  // Entries run down each column. With 9 rows and 16-cell columns, a click at x 20, y 3 while
  // column 1 is first gives column 2 and item 21.
  int i = col * Rows() + p.y;
  return i < static_cast<int>(entries_.size()) ? i : -1;
}

void FileList::Draw(Canvas& c) {
  std::uint8_t normal = Color(Role::ListNormal);
  c.Fill(Extent(), ' ', normal);
  int w = ColumnWidth();
  for (int col = 0; col < 2; ++col) {
    for (int row = 0; row < Rows(); ++row) {
      int i = (firstColumn_ + col) * Rows() + row;
      if (i >= static_cast<int>(entries_.size())) break;
      std::uint8_t a = normal;
      if (i == focused_) a = Color(GetState(sfFocused) ? Role::ListFocused : Role::ListSelected);
      // The bar stops one cell short of the column's width, leaving that cell for the divider.
      c.Fill(Rect(col * w, row, col * w + w - 1, row + 1), ' ', a);
      c.Text(col * w + 1, row, entries_[static_cast<std::size_t>(i)].name, a, w - 2);
    }
  }
  for (int row = 0; row < Rows(); ++row) c.Put(w - 1, row, 0xB3, Color(Role::ListDivider));
}

void FileList::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == EventKind::MouseDown) {
    int i = ItemAt(event.mouse.where);
    if (i >= 0) {
      // The focus moves before the double click is reported, because the dialog looks up the entry
      // through Focused().
      FocusItem(i);
      if (event.mouse.doubleClick)
        SendMessage(Owner(), EventKind::Broadcast, cmFileDoubleClicked, this);
    }
    // A press on an empty cell is used up as well, without moving the focus.
    ClearEvent(event);
    return;
  }
  if (event.what != EventKind::KeyDown) return;
  KeyInput k = CtrlToArrow(event.key);
  if (k.mods != 0) return;
  int n = static_cast<int>(entries_.size());
  int rows = Rows();
  int to = focused_;
  switch (k.code) {
    case KeyCode::Up:
      to -= 1;
      break;
    case KeyCode::Down:
      to += 1;
      break;
    case KeyCode::Left:
      to -= rows;
      break;
    case KeyCode::Right:
      to += rows;
      break;
    case KeyCode::PgUp:
      // Two columns of rows make one full view, so a page is 18 entries when 9 rows are shown.
      to -= 2 * rows;
      break;
    case KeyCode::PgDn:
      to += 2 * rows;
      break;
    case KeyCode::Home:
      to = 0;
      break;
    case KeyCode::End:
      to = n - 1;
      break;
    default:
      // Other keys, Enter among them, stay uncleared for the owner to handle.
      return;
  }
  // Targets may be out of range here: Up on item 0 asks for -1 and stays at 0.
  FocusItem(to);
  ClearEvent(event);
}

// ---- FileInfoPane ---------------------------------------------------------

void FileInfoPane::Show(std::string dirLine, const FileEntry* entry) {
  dirLine_ = std::move(dirLine);
  entryLine_.clear();
  // The entry is only read during this call and its text is copied, so the list may be replaced
  // later. A null entry leaves the second line blank.
  if (entry && !entry->isDir) {
    char when[32] = "";
    std::tm tm{};
    if (localtime_r(&entry->modified, &tm))
      std::strftime(when, sizeof when, "%b %d, %Y  %H:%M", &tm);
    // Name, size and time fill the pane's 48 columns: a logbook of up to
    // 99 MB shows its time to the minute.
    char line[128];
    // The widths add up as 18 + 1 + 8 + 2 + 19 = 48. Longer names are cut, while a size of nine
    // digits or more pushes the time to the right.
    std::snprintf(line, sizeof line, "%-18.18s %8llu  %s", entry->name.c_str(),
                  static_cast<unsigned long long>(entry->size), when);
    entryLine_ = line;
  } else if (entry) {
    entryLine_ = entry->name;
  }
  DrawView();
}

void FileInfoPane::Draw(Canvas& c) {
  std::uint8_t a = Color(Role::InfoPane);
  c.Fill(Extent(), ' ', a);
  // A long directory keeps its end, which names where the operator is.
  std::string dir = dirLine_;
  int room = Size().x - 2;
  // With room for 48, a 60-character path becomes "..." and its last 45 characters.
  if (static_cast<int>(dir.size()) > room && room > 3)
    dir = "..." + dir.substr(dir.size() - (room - 3));
  c.Text(1, 0, dir, a, room);
  c.Text(1, 1, entryLine_, a, room);
}

// ---- FileDialog -----------------------------------------------------------

FileDialog::FileDialog(std::string wildcard, std::string title, std::string inputLabel,
                       std::uint8_t options, int historyId, std::string startDir,
                       HistoryStore* history)
    : Dialog(Rect(0, 0, 52, 20), std::move(title)),
      wildcard_(std::move(wildcard)),
      dir_(NormalizeDir(startDir)),
      historyId_(historyId) {
  AddOptions(ofCentered);
  // Created before the history icon and the label, which both take its pointer. Insertion order is
  // also the Tab order.
  name_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 35, 4), 79));
  if (history)
    Insert(std::make_unique<History>(Rect(35, 3, 38, 4), name_,
                                     static_cast<std::uint8_t>(historyId), *history));
  Insert(
      std::make_unique<Label>(Rect(2, 2, 3 + MarkedLength(inputLabel) + 1, 3), inputLabel, name_));
  list_ = Insert(std::make_unique<FileList>(Rect(3, 6, 35, 15)));
  Insert(std::make_unique<Label>(Rect(2, 5, 10, 6), "~F~iles", list_));
  const char* accept = (options & fdSaveButton)   ? "~S~ave"
                       : (options & fdOpenButton) ? "~O~pen"
                                                  : "O~K~";
  Insert(std::make_unique<Button>(Rect(37, 3, 49, 5), accept, cmOK, bfDefault));
  Insert(std::make_unique<Button>(Rect(37, 6, 49, 8), "Cancel", cmCancel, bfNormal));
  if (options & fdHelpButton)
    Insert(std::make_unique<Button>(Rect(37, 9, 49, 11), "~H~elp", cmHelp, bfNormal));
  info_ = Insert(std::make_unique<FileInfoPane>(Rect(1, 16, 51, 19)));
  name_->SetText(wildcard_);
  // A directory that cannot be read shows no message here, unlike in ReadDirectory; the dialog
  // just opens with an empty list.
  if (auto entries = ListDirectory(dir_, wildcard_)) list_->SetEntries(std::move(*entries));
  ShowFocused();
  name_->Select();
}

void FileDialog::ShowFocused() {
  const auto& entries = list_->Entries();
  const FileEntry* e =
      entries.empty() ? nullptr : &entries[static_cast<std::size_t>(list_->Focused())];
  info_->Show(dir_ + wildcard_, e);
}

bool FileDialog::ReadDirectory(const std::string& dir) {
  // Lists through the current wildcard_, so Apply sets that first. On failure the old directory
  // and entries stay in place.
  auto entries = ListDirectory(dir, wildcard_);
  if (!entries) {
    if (Application* app = App()) FileErrorBox(*app, "Unable to read the directory\n" + dir);
    return false;
  }
  dir_ = dir;
  list_->SetEntries(std::move(*entries));
  ShowFocused();
  return true;
}

bool FileDialog::Apply(const std::string& typed) {
  // On a double click, typed refers to a name inside the list, which ReadDirectory replaces; it
  // must not be used after this call.
  FileRequest r = InterpretTypedName(dir_, wildcard_, typed);
  if (r.kind == FileRequest::Kind::Open) {
    chosen_ = r.path;
    return true;
  }
  std::string oldWildcard = wildcard_;
  wildcard_ = r.wildcard;
  // Restoring the wildcard after a failed read keeps it in step with the entries still listed.
  if (!ReadDirectory(r.dir)) wildcard_ = oldWildcard;
  name_->SetText(wildcard_);
  name_->Select();
  return false;
}

void FileDialog::HandleEvent(Event& event) {
  if (event.IsCommand(cmOK)) {
    ClearEvent(event);
    // The dialog ends only when a file was chosen; after a change of directory or wildcard it
    // stays open.
    if (Apply(name_->Data())) EndModal(cmOK);
    return;
  }
  if (event.IsBroadcast(cmFileFocused) && event.message.info == list_) {
    const auto& entries = list_->Entries();
    // A directory's name arrives with its trailing "/", so a following OK enters it.
    if (!entries.empty()) name_->SetText(entries[static_cast<std::size_t>(list_->Focused())].name);
    ShowFocused();
    ClearEvent(event);
    return;
  }
  if (event.IsBroadcast(cmFileDoubleClicked) && event.message.info == list_) {
    ClearEvent(event);
    const auto& entries = list_->Entries();
    if (!entries.empty() && Apply(entries[static_cast<std::size_t>(list_->Focused())].name))
      EndModal(cmOK);
    return;
  }
  Dialog::HandleEvent(event);
}

// ---- Running it -----------------------------------------------------------

void FileErrorBox(Application& app, const std::string& text) {
  Dialog box(Rect(0, 0, 44, 9), "Error");
  box.AddOptions(ofCentered);
  box.Insert(std::make_unique<StaticText>(Rect(3, 2, 41, 5), text));
  box.Insert(std::make_unique<Button>(Rect(16, 6, 28, 8), "O~K~", cmOK, bfDefault));
  app.ExecDialog(box);
}

FileDialogResult RunFileDialog(Application& app, const std::string& wildcard,
                               const std::string& title, const std::string& inputLabel,
                               std::uint8_t options, int historyId, HelpContext helpCtx,
                               const std::string& startDir) {
  FileDialog d(wildcard, title, inputLabel, options, historyId, startDir, &app.Histories());
  d.SetHelpCtx(helpCtx);
  FileDialogResult r;
  r.command = app.ExecDialog(d);
  // After any other command the path stays empty, so callers should check the command first.
  if (r.command == cmOK) r.path = d.ChosenPath();
  return r;
}

}  // namespace kelvo::tui
