/*
 * Builds the data behind the menu bar and the status line as two separate tables, returned by
 * value with no state kept between calls. Each menu command pairs a label with a command and a
 * help context, and nothing is run here: a command takes effect where a handler is set for it, as
 * SetHandler does for cmPackLog. The tables overlap, since F2, F4, F6 and Alt-X stand in both with
 * the same commands, so a key that is moved must be moved in both.
 */
#include "app/menu_tree.h"

#include "registry/commands.h"
#include "registry/help_contexts.h"

namespace kelvo {

using tui::MenuCommand;
using tui::MenuItem;
using tui::MenuSeparator;
using tui::StatusDef;
using tui::StatusItem;
using tui::SubMenu;

namespace {

// Makes an entry that binds no key, as for cmPackLog. A command that is given a shortcut belongs
// in Keyed instead, which takes the key and its printed name together.
MenuItem Item(const char* text, tui::Command command, tui::HelpContext help) {
  return MenuCommand(text, command, help);
}

// `key` and `shortcut` are passed on separately and nothing here compares them: Key(KeyCode::F5)
// beside "F6" would compile and mislabel the key. Change the two together.
MenuItem Keyed(const char* text, tui::Command command, tui::HelpContext help, KeyInput key,
               const char* shortcut) {
  return MenuCommand(text, command, help, key, shortcut);
}

}  // namespace

// The nesting of the braces is the nesting of the menus, and a SubMenu can hold another, as
// Summary holds Country Data. Entries may share a help context while their commands differ: Browse
// Log and Browse Start both use hcBrowseLog, and the Worked All entries under DX Century Club
// share hcAwardList. The command, not the help context, therefore tells such entries apart.
std::vector<MenuItem> KelvoMenuTree() {
  // One key serves two entries, Edit Record in the Log menu and Record No in the Search menu. Both
  // carry cmEditRecord, so Alt-R means the same command whichever entry is matched; giving one of
  // them another command would make the key ambiguous. They differ in label and help context.
  const KeyInput altR = AltKey('r');
  // F1 occurs in this tree only with a modifier, Alt for cmHelpOnHelp and Ctrl for cmHelpIndex;
  // plain F1 belongs to tui::cmHelp in the status definitions.
  return {
      SubMenu("Kelv~o~", hcKelvoMenu, {Item("About Kelvo", cmAbout, hcAbout)}),
      SubMenu("~L~og", hcLogMenu,
              {Keyed("Open Log File", cmOpenLog, hcOpenLog, Key(KeyCode::F5), "F5"),
               Keyed("Append Log", cmAppendLog, hcAppendLog, Key(KeyCode::F2), "F2"),
               Keyed("Browse Log", cmBrowseLog, hcBrowseLog, Key(KeyCode::F4), "F4"),
               Keyed("Browse Start", cmBrowseStart, hcBrowseLog, Key(KeyCode::F6), "F6"),
               Keyed("Edit ~R~ecord", cmEditRecord, hcEditRecord, altR, "Alt-R"),
               MenuSeparator(),
               Item("Pack Log", cmPackLog, hcPackLog),
               Keyed("Merge Log", cmMergeLog, hcMergeLog, Key(KeyCode::F7), "F7"),
               MenuSeparator(),
               Keyed("Terminal", cmTerminal, hcTerminal, Key(KeyCode::F8), "F8"),
               MenuSeparator(),
               Keyed("Shell Exit ", cmShellExit, hcShellExit, Key(KeyCode::F9), "F9"),
               Keyed("E~x~it", tui::cmQuit, hcExit, AltKey('x'), "Alt-X"),
               MenuSeparator(),
               Item("Import ADIF", cmImportAdif, hcImportAdif),
               Item("Export ADIF", cmExportAdif, hcExportAdif),
               Item("LoTW Upload", cmLotwUpload, hcLotwUpload),
               Item("LoTW Confirmations", cmLotwConfirmations, hcLotwConfirmations),
               Item("Club Log Upload", cmClubLogUpload, hcClubLogUpload),
               MenuSeparator(),
               Item("DX Spots", cmDxSpots, hcDxSpots)}),
      SubMenu("~S~earch", hcSearchMenu,
              {Keyed("~C~all", cmSearchCall, hcSearchCall, AltKey('c'), "Alt-C"),
               Keyed("~R~ecord No", cmEditRecord, hcSearchRecordNo, altR, "Alt-R"),
               Keyed("~D~ate", cmSearchDate, hcSearchDate, AltKey('d'), "Alt-D")}),
      SubMenu(
          "S~u~mmary", hcSummaryMenu,
          {Item("Log Summary", cmLogSummary, hcLogSummary),
           SubMenu("Country Data", hcCountryData,
                   {Item("Country Statistics - WKD/CFM", cmCountryStatistics, hcCountryStatistics),
                    Item("Stations List      - WKD/CFM", cmStationsList, hcStationsList)}),
           Item("Continent WKD/CFM", cmContinentSummary, hcContinentSummary),
           Keyed("Zone C~Q~", cmZoneCq, hcZoneCq, AltKey('q'), "Alt-Q"),
           Keyed("Zone ~I~TU", cmZoneItu, hcZoneItu, AltKey('i'), "Alt-I"),
           Keyed("~B~and", cmBandSummary, hcBandSummary, AltKey('b'), "Alt-B"),
           Keyed("~M~ode", cmModeSummary, hcModeSummary, AltKey('m'), "Alt-M"),
           Item("Activity", cmActivityCharts, hcActivityCharts), MenuSeparator(),
           Item("Rebuilt Summary", cmRebuildSummary, hcRebuildSummary)}),
      SubMenu("~A~wards", hcAwardsMenu,
              {SubMenu("DX Century Club", hcDxCenturyClub,
                       {Item("Worked All Countries", cmWorkedAllCountries, hcAwardList),
                        MenuSeparator(), Item("Worked All Europe", cmWorkedAllEurope, hcAwardList),
                        Item("Worked All Africa", cmWorkedAllAfrica, hcAwardList),
                        Item("Worked All Asia", cmWorkedAllAsia, hcAwardList),
                        Item("Worked All North America", cmWorkedAllNorthAmerica, hcAwardList),
                        Item("Worked All Oceania", cmWorkedAllOceania, hcAwardList),
                        Item("Worked All South America", cmWorkedAllSouthAmerica, hcAwardList)}),
               Item("Worked All States", cmWorkedAllStates, hcWorkedAllStates),
               Item("Award Map", cmAwardMap, hcAwardMap), MenuSeparator(),
               Item("Sort Country List", cmSortCountryList, hcSortCountryList)}),
      SubMenu("~P~rint", hcPrintMenu,
              {SubMenu("Logbook", hcPrintLog,
                       {Item("Range", cmPrintLogRange, hcPrintLog),
                        Item("~C~FM QSOs", cmPrintLogConfirmed, hcPrintLog),
                        Item("~N~ot CFM QSOs", cmPrintLogNotConfirmed, hcPrintLog),
                        Item("~S~elected QSOs", cmPrintLogSelected, hcPrintLog),
                        Item("By ~B~and", cmPrintLogByBand, hcPrintLog),
                        Item("By ~M~ode", cmPrintLogByMode, hcPrintLog)}),
               SubMenu("Labels", hcPrintLabels,
                       {Item("Range", cmPrintLabelsRange, hcPrintLabels),
                        Item("~C~FM QSOs", cmPrintLabelsConfirmed, hcPrintLabels),
                        Item("~N~ot CFM QSOs", cmPrintLabelsNotConfirmed, hcPrintLabels),
                        Item("~S~elected QSOs", cmPrintLabelsSelected, hcPrintLabels)}),
               SubMenu("QSL Cards", hcPrintCards,
                       {Item("Range", cmPrintCardsRange, hcPrintCards),
                        Item("~C~FM QSOs", cmPrintCardsConfirmed, hcPrintCards),
                        Item("~N~ot CFM QSOs", cmPrintCardsNotConfirmed, hcPrintCards),
                        Item("~S~elected QSOs", cmPrintCardsSelected, hcPrintCards)})}),
      SubMenu("~O~ptions", hcOptionsMenu,
              {Item("Personal", cmPersonal, hcPersonal),
               Item("Switches and Notes", cmSwitches, hcSwitches), MenuSeparator(),
               Item("Printer Setup", cmPrinterSetup, hcPrinterSetup), MenuSeparator(),
               Item("Terminal Setup", cmTerminalSetup, hcTerminalSetup), MenuSeparator(),
               Item("Band Setup", cmBandSetup, hcBandSetup),
               Item("Mode Setup", cmModeSetup, hcModeSetup), MenuSeparator(),
               Item("Time & Date Reset", cmTimeDateReset, hcTimeDate),
               Item("Bearing and Grid", cmBearingAndGrid, hcBearingAndGrid),
               Item("Add DXCC Country", cmAddCountry, hcAddCountry)}),
      SubMenu("~H~elp", hcUsingHelp,
              {Keyed("Using help", cmHelpOnHelp, hcUsingHelp, Key(KeyCode::F1, kModAlt), "Alt-F1"),
               Keyed("Index", cmHelpIndex, hcHelpWindow, Key(KeyCode::F1, kModCtrl), "Ctrl-F1")}),
  };
}

std::vector<StatusDef> KelvoStatusDefs() {
  // Used for two of the ranges below, so a change here shows in both. The F6 item has an empty
  // text: it carries a key and a command without a label.
  const std::vector<StatusItem> full = {
      {"~F1~ Help", Key(KeyCode::F1), tui::cmHelp},
      {"~F10~ Menu", Key(KeyCode::F10), tui::cmMenu},
      {"~Alt-X~ Exit", AltKey('x'), tui::cmQuit},
      {"~F3~ Cl. Window", Key(KeyCode::F3), tui::cmClose},
      {"~F2~ Append", Key(KeyCode::F2), cmAppendLog},
      {"~F4~ Browse", Key(KeyCode::F4), cmBrowseLog},
      {"", Key(KeyCode::F6), cmBrowseStart},
  };
  // Holds the keys of `full` except F10, whose tui::cmMenu is left out. F1 alone keeps its text;
  // the other items are bare pairs of key and command, so removing one because it looks blank
  // would drop its key from this range.
  const std::vector<StatusItem> menus = {
      {"~F1~ Help", Key(KeyCode::F1), tui::cmHelp}, {"", AltKey('x'), tui::cmQuit},
      {"", Key(KeyCode::F3), tui::cmClose},         {"", Key(KeyCode::F2), cmAppendLog},
      {"", Key(KeyCode::F4), cmBrowseLog},          {"", Key(KeyCode::F6), cmBrowseStart},
  };
  // Both ends of a range belong to it: the first covers tui::hcNoContext alone. The last runs to
  // 65535, the largest 16-bit value, so contexts from kFirstDialogContext up to there get `full`.
  // A new menu context must lie between kFirstMenuContext and kLastMenuContext to get the short
  // list.
  return {StatusDef{tui::hcNoContext, tui::hcNoContext, full},
          StatusDef{kFirstMenuContext, kLastMenuContext, menus},
          StatusDef{kFirstDialogContext, 65535, full}};
}

}  // namespace kelvo
