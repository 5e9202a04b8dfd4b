// The band and mode setup dialogs: they edit the tables of the open logbook
// and have them stored in its header records.
#include "setup/views/dialog_parts.h"
#include "setup/views/dialog_records.h"
#include "setup/views/setup_dialogs.h"
#include "ui/notice_box.h"

namespace kelvo::setup_views {

namespace {

using tui::Rect;

// Each band contributes three data controls, name, lower limit and upper limit, in the order
// kBandsLayout walks them. The loop must run over the same bands in the same order as the layout.
class BandSetupDialog : public tui::Dialog {
 public:
  explicit BandSetupDialog(const std::string& logFileName)
      : tui::Dialog(Rect(10, 0, 70, 21), logFileName + " -> Band Setup") {
    SetHelpCtx(hcBandSetup);
    AddText(*this, Rect(10, 2, 16, 3), "Band");
    AddText(*this, Rect(23, 2, 38, 3), "Lower Limit");
    AddText(*this, Rect(40, 2, 55, 3), "Upper Limit");
    for (int n = 1; n <= kBandCount; ++n) {
      int y = n + 2;
      // Band 1 gets row 3 and the letter B, band 2 row 4 and C; A is left to "S~a~ve".
      std::string label = std::string("~") + static_cast<char>('A' + n) + "~";
      AddLabelledLine(*this, Rect(10, y, 15, y + 1), BandNameWidth(n), Rect(5, y, 8, y + 1), label);
      // The limit lines have no labels, only the column headings. Their length 7 must equal
      // kLimitWidth.
      Insert(std::make_unique<tui::InputLine>(Rect(23, y, 32, y + 1), 7));
      Insert(std::make_unique<tui::InputLine>(Rect(40, y, 49, y + 1), 7));
    }
    AddSaveAndOk(*this, Rect(9, 18, 19, 20), Rect(40, 18, 50, 20), false);
  }
};

struct ModeSlot {
  Rect label, line;
};
constexpr int kModeLabelColumns[2] = {9, 22};

class ModeSetupDialog : public tui::Dialog {
 public:
  explicit ModeSetupDialog(const std::string& logFileName)
      : tui::Dialog(Rect(20, 2, 60, 18), logFileName + " -> Mode Setup") {
    SetHelpCtx(hcModeSetup);
    for (int i = 0; i < kModeCount; ++i) {
      // Fills two columns row by row: i = 3 gives column 22 and y = 3 + 3 * 1 = 6, labelled "Mode
      // 4". The length 4 below matches kModeWidth.
      int x = kModeLabelColumns[i % 2];
      int y = 3 + 3 * (i / 2);
      std::string label = "Mode ~" + std::to_string(i + 1) + "~";
      AddLabelledLine(*this, Rect(x + 1, y + 1, x + 7, y + 2), 4, Rect(x, y, x + 7, y + 1), label);
    }
    AddSaveAndOk(*this, Rect(7, 13, 17, 15), Rect(23, 13, 33, 15), false);
  }
};

// Runs the store after Save and tells the operator when it failed.
void StoreOnSave(tui::Application& app, const OpenLogbookTables& log, const StoreTables& store,
                 bool bandTable, tui::HelpContext helpContext) {
  // An empty std::function would throw when called, so it is tested first and counts as a failed
  // store.
  if (store && store()) return;
  ui::NoticeBox(app, "ERROR", TableNotStoredText(log.path, bandTable), helpContext);
}

}  // namespace

std::string TableNotStoredText(const std::string& path, bool bandTable) {
  return path + "~~Unable to Store the " + (bandTable ? "Band" : "Mode") +
         " Table:~It is Kept in Memory Only.~";
}

tui::Command RunBandSetupDialog(tui::Application& app, OpenLogbookTables& log) {
  BandSetupDialog dialog(log.fileName);
  tui::Command result = tui::ExecWithRecord(app, dialog, log.bands, kBandsLayout);
  // Upper-casing precedes the list so that both agree, and both steps run even without Save,
  // because the edited table is already in memory. Storing comes last and sees the final limits.
  UpperCaseLimits(log.bands);
  BuildBandNameList(log.bands, log.names);
  if (result == tui::cmOK) StoreOnSave(app, log, log.storeBands, true, hcBandSetup);
  return result;
}

tui::Command RunModeSetupDialog(tui::Application& app, OpenLogbookTables& log) {
  ModeSetupDialog dialog(log.fileName);
  tui::Command result = tui::ExecWithRecord(app, dialog, log.modes, kModesLayout);
  // Same order as for the bands: names upper-cased, list rebuilt, then stored if Save was chosen.
  UpperCaseModes(log.modes);
  BuildModeNameList(log.modes, log.names);
  if (result == tui::cmOK) StoreOnSave(app, log, log.storeModes, false, hcModeSetup);
  return result;
}

}  // namespace kelvo::setup_views
