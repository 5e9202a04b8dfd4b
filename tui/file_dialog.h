// The file dialog: a name line with its label (and the history id of the
// names chosen before), the matching files and subdirectories in columns,
// a pane with the directory and the focused file's size and date, and the
// buttons Open, Save or OK (the default, as the options ask), Cancel and,
// when asked for, Help (which sends cmHelp). The default button, Enter or a
// double click on a file ends it with cmOK and the full path; a directory
// or a wildcard changes the listing instead.
#pragma once

#include <string>
#include <vector>

#include "tui/application.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/file_dialog_model.h"
#include "tui/input_line.h"
#include "tui/static_text.h"

namespace kelvo::tui {

constexpr std::uint8_t fdOpenButton = 0x01;  // the default button reads "Open" (else "OK")
constexpr std::uint8_t fdHelpButton = 0x02;
constexpr std::uint8_t fdSaveButton = 0x04;  // it reads "Save" (before fdOpenButton)

// The files in columns; moving the focus tells the dialog (cmFileFocused),
// a double click asks it to open (cmFileDoubleClicked).
class FileList : public View {
 public:
  explicit FileList(const Rect& bounds);
  void SetEntries(std::vector<FileEntry> entries);
  const std::vector<FileEntry>& Entries() const { return entries_; }
  int Focused() const { return focused_; }
  void FocusItem(int index);
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  // Taking the focus puts the highlighted name into the name line, so Enter
  // opens what the list shows.
  void SetState(std::uint16_t flag, bool enable) override;

 private:
  int Rows() const { return Size().y; }
  int ColumnWidth() const { return Size().x / 2; }
  int ItemAt(Point global) const;
  std::vector<FileEntry> entries_;
  int focused_ = 0;
  int firstColumn_ = 0;
};

class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds) : View(bounds) {}
  void Show(std::string dirLine, const FileEntry* entry);
  void Draw(Canvas& canvas) override;

 private:
  std::string dirLine_;
  std::string entryLine_;
};

class FileDialog : public Dialog {
 public:
  FileDialog(std::string wildcard, std::string title, std::string inputLabel, std::uint8_t options,
             int historyId, std::string startDir = {}, HistoryStore* history = nullptr);

  void HandleEvent(Event& event) override;

  // The full path chosen (after cmOK).
  const std::string& ChosenPath() const { return chosen_; }
  const std::string& Directory() const { return dir_; }
  const std::string& Wildcard() const { return wildcard_; }
  int HistoryId() const { return historyId_; }
  InputLine* NameLine() const { return name_; }
  FileList* List() const { return list_; }
  // Lists `dir` through the wildcard; false (and a message) when it cannot be read.
  bool ReadDirectory(const std::string& dir);

 private:
  // Carries out what the name line asks; true when a file was chosen.
  bool Apply(const std::string& typed);
  void ShowFocused();

  std::string wildcard_;
  std::string dir_;
  std::string chosen_;
  int historyId_;
  InputLine* name_ = nullptr;
  FileList* list_ = nullptr;
  FileInfoPane* info_ = nullptr;
};

// A small grey box with a message and an OK button, run modally.
void FileErrorBox(Application& app, const std::string& text);

struct FileDialogResult {
  Command command = cmCancel;
  std::string path;
};

// Runs a file dialog modally on the application's desktop.
FileDialogResult RunFileDialog(Application& app, const std::string& wildcard,
                               const std::string& title, const std::string& inputLabel,
                               std::uint8_t options, int historyId, HelpContext helpCtx,
                               const std::string& startDir = {});

}  // namespace kelvo::tui
