// The four dialogs that edit blocks of the configuration file.
#include <memory>

#include "setup/clock_shift.h"
#include "setup/setup_file.h"
#include "setup/value_tables.h"
#include "setup/views/dialog_parts.h"
#include "setup/views/dialog_records.h"
#include "setup/views/setup_dialogs.h"
#include "tui/cluster.h"
#include "tui/static_text.h"
#include "ui/masked_input_line.h"
#include "ui/notice_box.h"

namespace kelvo::setup_views {

namespace {

using tui::Rect;

// Record numbers passed to WriteSetup as its selector. Each must name the record in which
// StoreSetupRecord puts the block that the dialog edits.
constexpr int kPrinterRecord = 0;
constexpr int kTerminalRecord = 1;
constexpr int kPersonalRecord = 2;
constexpr int kSwitchesRecord = 3;
constexpr int kOwnCallRecord = 4;

// Copies the first `count` table entries into an item list, stopping at the table's end if `count`
// is larger. Table order is kept, so item i stands for stored index i: Names(SpeedNames, 7) gives
// "300" to "38400".
template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& table, std::size_t count) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < count && i < N; ++i) items.emplace_back(table[i]);
  return items;
}

// The ten input lines are inserted in the order of kPersonalLayout and with its lengths. The
// record is matched to the controls by position, so a line added, moved or resized here needs the
// same change in the layout.
class PersonalInfoDialog : public tui::Dialog {
 public:
  PersonalInfoDialog() : tui::Dialog(Rect(2, 2, 78, 18), "Personal Information") {
    SetHelpCtx(hcPersonal);
    // This line belongs to setup.ownCall, not to PersonalInfo, which is why Save has to write two
    // records.
    AddLabelledLine(*this, Rect(14, 2, 29, 3), 13, Rect(7, 2, 14, 3), "Call:");
    AddLabelledLine(*this, Rect(13, 4, 35, 5), 20, Rect(3, 4, 12, 5), "~F~. Name:");
    AddLabelledLine(*this, Rect(49, 4, 72, 5), 20, Rect(39, 4, 49, 5), "L. Nam~e~:");
    AddLabelledLine(*this, Rect(13, 5, 35, 6), 20, Rect(4, 5, 12, 6), "~S~treet:");
    AddLabelledLine(*this, Rect(13, 6, 35, 7), 15, Rect(6, 6, 12, 7), "Cit~y~:");
    AddLabelledLine(*this, Rect(49, 6, 54, 7), 3, Rect(36, 6, 49, 7), "State/~P~rov:");
    AddLabelledLine(*this, Rect(64, 6, 72, 7), 6, Rect(54, 6, 64, 7), "Grid S~q~:");
    AddLabelledLine(*this, Rect(13, 7, 35, 8), 10, Rect(2, 7, 12, 8), "~Z~ip Code:");
    AddLabelledLine(*this, Rect(13, 8, 35, 9), 15, Rect(3, 8, 12, 9), "Count~r~y:");
    AddLabelledLine(*this, Rect(49, 8, 72, 9), 20, Rect(40, 8, 49, 9), "Co~u~nty:");
    AddSaveAndOk(*this, Rect(14, 12, 24, 14), Rect(49, 12, 59, 14), true);
  }
};

// Data controls follow kSwitchesLayout: latitude, longitude, distance unit, offset hours, offset
// minutes, auto log. The static texts between them have no entry in the layout.
class SwitchesDialog : public tui::Dialog {
 public:
  SwitchesDialog() : tui::Dialog(Rect(3, 2, 77, 17), "Switches and Notes") {
    SetHelpCtx(hcSwitches);
    AddLabelledLine(*this, Rect(19, 2, 26, 3), 5, Rect(2, 2, 15, 3), "~L~atitude:");
    AddLabelledLine(*this, Rect(19, 3, 27, 4), 6, Rect(2, 3, 15, 4), "Lon~g~itude:");
    AddText(*this, Rect(3, 6, 19, 7), "Distance ");
    AddText(*this, Rect(6, 7, 10, 8), "In: ");
    // The order of the items gives the stored DistanceUnit word its meaning, so reordering them
    // would change how existing configuration files are read.
    Insert(std::make_unique<tui::RadioButtons>(
        Rect(14, 6, 34, 9),
        std::vector<std::string>{"~K~ilometers", "~M~iles", "~N~autical Miles"}));
    AddText(*this, Rect(39, 2, 50, 3), "UTC Time");
    AddText(*this, Rect(41, 3, 50, 4), "Offset:");
    AddText(*this, Rect(55, 3, 56, 4), ":");
    AddLabelledLine(*this, Rect(50, 3, 55, 4), 3, Rect(49, 2, 54, 3), "~H~H");
    AddLabelledLine(*this, Rect(56, 3, 60, 4), 2, Rect(55, 2, 60, 3), "MM");
    AddText(*this, Rect(43, 6, 53, 7), "Auto");
    AddText(*this, Rect(44, 7, 53, 8), "Log: ");
    // Both boxes sit in one cluster and therefore share the single word AutoDateTime; compare
    // AddCheckBox in the terminal dialog.
    Insert(std::make_unique<tui::CheckBoxes>(Rect(50, 6, 60, 8),
                                             std::vector<std::string>{"~D~ate", "~T~ime"}));
    AddSaveAndOk(*this, Rect(14, 12, 24, 14), Rect(49, 12, 59, 14), true);
  }
};

// The four radio clusters come first and the three text lines last, as in kPrinterLayout. Lines
// per page and label height are edited as text here; their numbers are derived after the dialog
// has closed.
class PrinterSetupDialog : public tui::Dialog {
 public:
  PrinterSetupDialog() : tui::Dialog(Rect(5, 2, 75, 20), "Text Printer Setup") {
    SetHelpCtx(hcPrinterSetup);
    AddText(*this, Rect(5, 2, 20, 3), "Printer Type:");
    Insert(std::make_unique<tui::RadioButtons>(Rect(5, 3, 29, 6), Names(PrinterNames, 3)));
    AddText(*this, Rect(32, 2, 38, 3), "Port:");
    Insert(std::make_unique<tui::RadioButtons>(Rect(32, 3, 42, 9), Names(PrinterPortNames, 6)));
    AddText(*this, Rect(45, 2, 52, 3), "Width:");
    Insert(std::make_unique<tui::RadioButtons>(
        Rect(45, 3, 65, 5), std::vector<std::string>{"80  Characters", "132 Characters"}));
    AddText(*this, Rect(45, 6, 50, 7), "Feed:");
    Insert(std::make_unique<tui::RadioButtons>(
        Rect(45, 7, 65, 9), std::vector<std::string>{"~C~ontinuous", "~P~age Feed"}));
    AddLabelledLine(*this, Rect(5, 12, 9, 13), 2, Rect(4, 11, 24, 12), "No of ~L~ines/Page:");
    AddLabelledLine(*this, Rect(27, 12, 32, 13), 3, Rect(26, 11, 40, 12), "Label ~H~eight:");
    AddLabelledLine(*this, Rect(45, 12, 67, 13), 20, Rect(44, 11, 63, 12), "~M~essage Line:");
    AddSaveAndOk(*this, Rect(15, 15, 25, 17), Rect(45, 15, 55, 17), false);
  }
};

// The record is three words, three one-character strings and four words, in the insertion order
// used here. The dialog does not enforce valid combinations itself; RunTerminalSetupDialog
// corrects the values once they are copied back.
class TerminalSetupDialog : public tui::Dialog {
 public:
  TerminalSetupDialog() : tui::Dialog(Rect(5, 2, 75, 20), "Terminal Setup") {
    SetHelpCtx(hcTerminalSetup);
    AddText(*this, Rect(5, 2, 20, 3), "TNC Type:");
    Insert(std::make_unique<tui::RadioButtons>(Rect(5, 3, 20, 10), Names(TncNames, 7)));
    AddText(*this, Rect(30, 2, 41, 3), "Coms Port:");
    Insert(std::make_unique<tui::RadioButtons>(Rect(30, 3, 41, 7), Names(ComPortNames, 4)));
    AddText(*this, Rect(51, 2, 68, 3), "Terminal Speed:");
    // Only seven of the nine speeds are offered, but ForceTerminalRanges accepts the stored
    // indexes 7 and 8 as well.
    Insert(std::make_unique<tui::RadioButtons>(Rect(51, 3, 63, 10), Names(SpeedNames, 7)));
    // What is typed here is settled later by ForceTerminalRanges: data bits "5", for example,
    // become "8".
    AddMasked(Rect(22, 9, 25, 10), "9", Rect(21, 8, 33, 9), "~D~ata Bits");
    AddMasked(Rect(33, 9, 36, 10), "U", Rect(32, 8, 40, 9), "~P~arity");
    AddMasked(Rect(41, 9, 44, 10), "9", Rect(40, 8, 50, 9), "~S~top Bits");
    AddCheckBox(Rect(5, 12, 33, 13), "Local ~E~cho");
    AddCheckBox(Rect(5, 13, 33, 14), "Add Line Feed to ~C~Rs");
    AddCheckBox(Rect(5, 14, 33, 15), "XOn/XOff ~F~low Control");
    AddCheckBox(Rect(5, 15, 33, 16), "CTS/~R~TS Flow Control");
    AddSaveAndOk(*this, Rect(40, 14, 50, 16), Rect(55, 14, 65, 16), false);
  }

 private:
  // The input line is inserted before its label because the label needs the pointer to it. The
  // dialog owns both.
  void AddMasked(const Rect& line, const std::string& mask, const Rect& label,
                 const std::string& text) {
    auto* input = Insert(std::make_unique<ui::MaskedInputLine>(line, mask));
    Insert(std::make_unique<tui::Label>(label, text, input));
  }
  // Makes a cluster of its own for each box, so that each gets a separate word in kTerminalLayout.
  // Joining the boxes in one cluster would no longer match the record.
  void AddCheckBox(const Rect& bounds, const std::string& text) {
    Insert(std::make_unique<tui::CheckBoxes>(bounds, std::vector<std::string>{text}));
  }
};

// Separate from SaveRecord so that the personal dialog, which writes two records, can show one
// notice for both.
void TellNotSaved(tui::Application& app, const std::string& programDirectory,
                  tui::HelpContext helpContext) {
  ui::NoticeBox(app, "ERROR", SetupNotSavedText(programDirectory), helpContext);
}

// "S~a~ve": the record to the configuration file, or a notice that it did
// not get there (the values stay in effect either way).
void SaveRecord(tui::Application& app, const SetupData& setup, int record,
                const std::string& programDirectory, tui::HelpContext helpContext) {
  if (!WriteSetup(setup, record, programDirectory))
    TellNotSaved(app, programDirectory, helpContext);
}

}  // namespace

// The controls' data is copied into `setup` however the dialog closes, but upper-casing is tied to
// Save: after "~O~k" the text stays in memory as typed.
tui::Command RunPersonalInfoDialog(tui::Application& app, SetupData& setup,
                                   const std::string& programDirectory) {
  PersonalInfoDialog dialog;
  tui::Command result = tui::ExecWithRecord(app, dialog, setup, kPersonalLayout);
  if (result == tui::cmOK) {
    UpperCasePersonal(setup.personal);
    // UpperCasePersonal does not reach the own call, which lies outside PersonalInfo.
    setup.ownCall.OwnCall = UpperCased(setup.ownCall.OwnCall);
    // Both results are taken before either is tested. Joining the calls directly with || or &&
    // could skip the second write, and the own call would then stay unsaved because of a failure
    // in the other record.
    const bool personal = WriteSetup(setup, kPersonalRecord, programDirectory);
    const bool ownCall = WriteSetup(setup, kOwnCallRecord, programDirectory);
    if (!personal || !ownCall) TellNotSaved(app, programDirectory, hcPersonal);
  }
  return result;
}

tui::Command RunSwitchesDialog(tui::Application& app, SetupData& setup,
                               const std::string& programDirectory, ProgramClock& clock) {
  SwitchesAndNotes& s = setup.switches;
  // Must come before the dialog, which overwrites the offset through `s`. With an old offset of 2
  // hours and a new one of 3, the clock goes back by 2 here and forward by 3 below, so it follows
  // the change.
  ShiftProgramClock(clock, s.UtcOffsetHours, s.UtcOffsetMinutes, ShiftDirection::Back);
  SwitchesDialog dialog;
  tui::Command result = tui::ExecWithRecord(app, dialog, s, kSwitchesLayout);
  if (result == tui::cmOK) SaveRecord(app, setup, kSwitchesRecord, programDirectory, hcSwitches);
  // Runs for every closing command, since the shift back was unconditional; `s` refers into
  // `setup` and now holds the offset as edited.
  ShiftProgramClock(clock, s.UtcOffsetHours, s.UtcOffsetMinutes, ShiftDirection::Forward);
  return result;
}

tui::Command RunPrinterSetupDialog(tui::Application& app, SetupData& setup,
                                   const std::string& programDirectory) {
  PrinterSetupDialog dialog;
  tui::Command result = tui::ExecWithRecord(app, dialog, setup.printer, kPrinterLayout);
  // Done whichever button closed the dialog, because the texts have been copied back in either
  // case, and before SaveRecord, so that texts and numbers agree when the record is written.
  DeriveLineCounts(setup.printer);
  if (result == tui::cmOK) SaveRecord(app, setup, kPrinterRecord, programDirectory, hcPrinterSetup);
  return result;
}

tui::Command RunTerminalSetupDialog(tui::Application& app, SetupData& setup,
                                    const std::string& programDirectory) {
  TerminalSetupDialog dialog;
  tui::Command result = tui::ExecWithRecord(app, dialog, setup.terminal, kTerminalLayout);
  // Comes before the save so that the file receives the corrected values, and also runs without a
  // save because the rest of the program uses `setup` from memory. A ComPort of 4, past the end of
  // ComPortNames, becomes 1, "COM2".
  ForceTerminalRanges(setup.terminal);
  if (result == tui::cmOK)
    SaveRecord(app, setup, kTerminalRecord, programDirectory, hcTerminalSetup);
  return result;
}

}  // namespace kelvo::setup_views
