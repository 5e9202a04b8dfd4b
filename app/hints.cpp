/*
 * Turns a help context into the one line of text that the status line shows for it. The
 * application's constructor hands the status line a function that calls this lookup, so a new hint
 * needs just one more row in the table.
 */
#include "app/hints.h"

#include <map>

#include "registry/help_contexts.h"

namespace kelvo {

// Returns a string of its own on each call, which the caller may keep. For hcExitless contexts,
// meaning those without a row, the result is "", while hcPackLog gives "Permanent Removal of All
// Deleted Records".
std::string HintFor(std::uint16_t helpContext) {
  // Built at the first call and kept until the program ends. The values are pointers to string
  // literals, which live as long as the program, so nothing is copied here. Two rows with the same
  // context compile without complaint, but the map keeps just one of them.
  static const std::map<std::uint16_t, const char*> kHints = {
      {hcKelvoMenu, "Kelvo Related Commands"},
      {hcLogMenu, "Main Log Commands"},
      {hcEditRecord, "Quick Individual Record Edit"},
      {hcOpenLog, "Open/Select/Create LogBook File"},
      {hcAppendLog, "Add/Edit LogBook Record(s)"},
      {hcBrowseLog, "Quick Log Entry View"},
      {hcPackLog, "Permanent Removal of All Deleted Records"},
      {hcMergeLog, "Permanently Join Two LogBooks Together"},
      {hcTerminal, "Envoke Kelvo Terminal Mode"},
      {hcShellExit, "Temporary Leave Kelvo"},
      {hcExit, "Quit Kelvo - Total Program Shutdawn"},
      {hcSearchMenu, "Search Menu Options"},
      {hcSearchCall, "Search Current LogBook For The Specified Call Sign"},
      {hcSearchRecordNo, "Perform The Record Number Search"},
      {hcSearchDate, "Locate Specific Date Within The LogBook"},
      {hcBrowseStart, "Select Browse Starting Point - \"Goto Log Entry\" "},
      {hcSummaryMenu, "Statistical Log Data "},
      {hcLogSummary, "Display Generic Log Summary"},
      {hcCountryData, "Display Generic Country Data"},
      {hcCountryStatistics, "Diaplay Individual Country Statistics"},
      {hcStationsList, "Extract Station List From the Current LogBook"},
      {hcContinentSummary, "Continent Summary"},
      {hcZoneCq, "Zone CQ Summary"},
      {hcZoneItu, "Zone ITU Summary"},
      {hcBandSummary, "Band Summary"},
      {hcModeSummary, "Mode Summary"},
      {hcRebuildSummary, "Recreate/Rebuild the Entire Summary Data Base"},
      {hcAwardsMenu, "Various Awards Statistics"},
      {hcDxCenturyClub, "Dx Country List"},
      {hcAwardList, "Continent Based Dx Country List"},
      {hcWorkedAllStates, "Warked All States Award"},
      {hcSortCountryList, "Sort DX Country List"},
      {hcAwardMap, "The World Seen from Your Station, Each Country by What It Needs"},
      {hcActivityCharts, "Contacts per Year, Band and Mode, and the Countries Over Time"},
      {hcPrintMenu, "Print Related Commands"},
      {hcPrintLog, "LogBook Print Options"},
      {hcPrintCards, "QSL Print Options"},
      {hcPrintLabels, "Labels Print Options"},
      {hcOptionsMenu, "Options Menu Selection"},
      {hcPersonal, "Personnal Data Configuration"},
      {hcSwitches, "Kelvo Global Notes and Switches"},
      {hcPrinterSetup, "Printer Options Configuration"},
      {hcTerminalSetup, "Terminal, Communication and Com Port Data Configuration"},
      {hcBandSetup, "Edit/Change BAND Configuration For the Current LogBook"},
      {hcModeSetup, "Edit/Change MODE Configuration For the Current LogBook"},
      {hcTimeDate, "System Time and Date Reset"},
      {hcBearingAndGrid, "Bearing and Grid Calculation"},
      {hcAddCountry, "Add a New Country to the DataBase"},
      {hcUsingHelp, "Help on How To Use Help"},
      {hcImportAdif, "Import Contacts From an ADIF File"},
      {hcDxSpots, "Needed DX Spots From the Cluster"},
      {hcExportAdif, "Export the LogBook as an ADIF File"},
      {hcLotwUpload, "Sign and Upload New Contacts to LoTW With TQSL"},
      {hcLotwConfirmations, "Fetch New Confirmations From LoTW"},
      {hcClubLogUpload, "Send New Contacts to Club Log"},
  };
  // The map is const, so operator[] is not available. On a map that could change, it would add a
  // null pointer for an unknown context, and no std::string can be built from that.
  auto it = kHints.find(helpContext);
  // The std::string() arm gives the whole expression its type, so the literal in the other arm is
  // converted to a string too.
  return it == kHints.end() ? std::string() : it->second;
}

}  // namespace kelvo
