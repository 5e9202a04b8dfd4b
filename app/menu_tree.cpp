#include "app/menu_tree.h"

#include "adif/views/adif_commands.h"
#include "app/command_numbers.h"

namespace kelvo {

using tui::MenuCommand;
using tui::MenuItem;
using tui::MenuSeparator;
using tui::StatusDef;
using tui::StatusItem;
using tui::SubMenu;

namespace {

MenuItem Item(const char* text, tui::Command command, tui::HelpContext help) {
  return MenuCommand(text, command, help);
}

MenuItem Keyed(const char* text, tui::Command command, tui::HelpContext help, KeyInput key,
               const char* shortcut) {
  return MenuCommand(text, command, help, key, shortcut);
}

}  // namespace

std::vector<MenuItem> KelvoMenuTree() {
  const KeyInput altR = AltKey('r');
  return {
      SubMenu("Kelv~o~", 5, {Item("About Kelvo", cmAbout, 6)}),
      SubMenu("~L~og", 9,
              {Keyed("Open Log File", cmOpenLog, 11, Key(KeyCode::F5), "F5"),
               Keyed("Append Log", cmAppendLog, 12, Key(KeyCode::F2), "F2"),
               Keyed("Browse Log", cmBrowseLog, 13, Key(KeyCode::F4), "F4"),
               Keyed("Browse Start", cmBrowseStart, 13, Key(KeyCode::F6), "F6"),
               Keyed("Edit ~R~ecord", cmEditRecord, 10, altR, "Alt-R"),
               MenuSeparator(),
               Item("Pack Log", cmPackLog, 14),
               Keyed("Merge Log", cmMergeLog, 15, Key(KeyCode::F7), "F7"),
               MenuSeparator(),
               Keyed("Terminal", cmTerminal, 16, Key(KeyCode::F8), "F8"),
               MenuSeparator(),
               Keyed("Shell Exit ", cmShellExit, 17, Key(KeyCode::F9), "F9"),
               Keyed("E~x~it", tui::cmQuit, 18, AltKey('x'), "Alt-X"),
               MenuSeparator(),
               Item("Import ADIF", cmImportAdif, hcImportAdif),
               Item("Export ADIF", cmExportAdif, hcExportAdif)}),
      SubMenu("~S~earch", 19,
              {Keyed("~C~all", cmSearchCall, 20, AltKey('c'), "Alt-C"),
               Keyed("~R~ecord No", cmEditRecord, 21, altR, "Alt-R"),
               Keyed("~D~ate", cmSearchDate, 22, AltKey('d'), "Alt-D")}),
      SubMenu("S~u~mmary", 24,
              {Item("Log Summary", cmLogSummary, 25),
               SubMenu("Country Data", 26,
                       {Item("Country Statistics - WKD/CFM", cmCountryStatistics, 27),
                        Item("Stations List      - WKD/CFM", cmStationsList, 28)}),
               Item("Continent WKD/CFM", cmContinentSummary, 29),
               Keyed("Zone C~Q~", cmZoneCq, 30, AltKey('q'), "Alt-Q"),
               Keyed("Zone ~I~TU", cmZoneItu, 31, AltKey('i'), "Alt-I"),
               Keyed("~B~and", cmBandSummary, 32, AltKey('b'), "Alt-B"),
               Keyed("~M~ode", cmModeSummary, 33, AltKey('m'), "Alt-M"),
               MenuSeparator(),
               Item("Rebuilt Summary", cmRebuildSummary, 34)}),
      SubMenu("~A~wards", 35,
              {SubMenu("DX Century Club", 36,
                       {Item("Worked All Countries", cmWorkedAllCountries, 37), MenuSeparator(),
                        Item("Worked All Europe", cmWorkedAllEurope, 37),
                        Item("Worked All Africa", cmWorkedAllAfrica, 37),
                        Item("Worked All Asia", cmWorkedAllAsia, 37),
                        Item("Worked All North America", cmWorkedAllNorthAmerica, 37),
                        Item("Worked All Oceania", cmWorkedAllOceania, 37),
                        Item("Worked All South America", cmWorkedAllSouthAmerica, 37)}),
               Item("Worked All States", cmWorkedAllStates, 38), MenuSeparator(),
               Item("Sort Country List", cmSortCountryList, 39)}),
      SubMenu("~P~rint", 40,
              {SubMenu("Logbook", 41,
                       {Item("Range", cmPrintLogRange, 41), Item("~C~FM QSOs", cmPrintLogConfirmed, 41),
                        Item("~N~ot CFM QSOs", cmPrintLogNotConfirmed, 41),
                        Item("~S~elected QSOs", cmPrintLogSelected, 41),
                        Item("By ~B~and", cmPrintLogByBand, 41), Item("By ~M~ode", cmPrintLogByMode, 41)}),
               SubMenu("Labels", 43,
                       {Item("Range", cmPrintLabelsRange, 43),
                        Item("~C~FM QSOs", cmPrintLabelsConfirmed, 43),
                        Item("~N~ot CFM QSOs", cmPrintLabelsNotConfirmed, 43),
                        Item("~S~elected QSOs", cmPrintLabelsSelected, 43)}),
               SubMenu("QSL Cards", 42,
                       {Item("Range", cmPrintCardsRange, 42),
                        Item("~C~FM QSOs", cmPrintCardsConfirmed, 42),
                        Item("~N~ot CFM QSOs", cmPrintCardsNotConfirmed, 42),
                        Item("~S~elected QSOs", cmPrintCardsSelected, 42)})}),
      SubMenu("~O~ptions", 45,
              {Item("Personal", cmPersonal, 46), Item("Switches and Notes", cmSwitches, 47),
               MenuSeparator(), Item("Printer Setup", cmPrinterSetup, 48), MenuSeparator(),
               Item("Terminal Setup", cmTerminalSetup, 49), MenuSeparator(),
               Item("Band Setup", cmBandSetup, 50), Item("Mode Setup", cmModeSetup, 51),
               MenuSeparator(), Item("Time & Date Reset", cmTimeDateReset, 52),
               Item("Bearing and Grid", cmBearingAndGrid, 53),
               Item("Add DXCC Country", cmAddCountry, 54)}),
      SubMenu("~H~elp", 55,
              {Keyed("Using help", cmHelpOnHelp, 55, Key(KeyCode::F1, kModAlt), "Alt-F1"),
               Keyed("Index", cmHelpIndex, hcHelpWindow, Key(KeyCode::F1, kModCtrl), "Ctrl-F1")}),
  };
}

std::vector<StatusDef> KelvoStatusDefs() {
  const std::vector<StatusItem> full = {
      {"~F1~ Help", Key(KeyCode::F1), tui::cmHelp},
      {"~F10~ Menu", Key(KeyCode::F10), tui::cmMenu},
      {"~Alt-X~ Exit", AltKey('x'), tui::cmQuit},
      {"~F3~ Cl. Window", Key(KeyCode::F3), tui::cmClose},
      {"~F2~ Append", Key(KeyCode::F2), cmAppendLog},
      {"~F4~ Browse", Key(KeyCode::F4), cmBrowseLog},
      {"", Key(KeyCode::F6), cmBrowseStart},
  };
  const std::vector<StatusItem> menus = {
      {"~F1~ Help", Key(KeyCode::F1), tui::cmHelp},
      {"", AltKey('x'), tui::cmQuit},
      {"", Key(KeyCode::F3), tui::cmClose},
      {"", Key(KeyCode::F2), cmAppendLog},
      {"", Key(KeyCode::F4), cmBrowseLog},
      {"", Key(KeyCode::F6), cmBrowseStart},
  };
  return {StatusDef{0, 0, full}, StatusDef{1, 999, menus}, StatusDef{1000, 65535, full}};
}

}  // namespace kelvo
