#include "app/hints.h"

#include <map>

namespace kelvo {

std::string HintFor(std::uint16_t helpContext) {
  static const std::map<std::uint16_t, const char*> kHints = {
      {5, "Kelvo Related Commands"},
      {9, "Main Log Commands"},
      {10, "Quick Individual Record Edit"},
      {11, "Open/Select/Create LogBook File"},
      {12, "Add/Edit LogBook Record(s)"},
      {13, "Quick Log Entry View"},
      {14, "Permanent Removal of All Deleted Records"},
      {15, "Permanently Join Two LogBooks Together"},
      {16, "Envoke Kelvo Terminal Mode"},
      {17, "Temporary Leave Kelvo"},
      {18, "Quit Kelvo - Total Program Shutdawn"},
      {19, "Search Menu Options"},
      {20, "Search Current LogBook For The Specified Call Sign"},
      {21, "Perform The Record Number Search"},
      {22, "Locate Specific Date Within The LogBook"},
      {23, "Select Browse Starting Point - \"Goto Log Entry\" "},
      {24, "Statistical Log Data "},
      {25, "Display Generic Log Summary"},
      {26, "Display Generic Country Data"},
      {27, "Diaplay Individual Country Statistics"},
      {28, "Extract Station List From the Current LogBook"},
      {29, "Continent Summary"},
      {30, "Zone CQ Summary"},
      {31, "Zone ITU Summary"},
      {32, "Band Summary"},
      {33, "Mode Summary"},
      {34, "Recreate/Rebuild the Entire Summary Data Base"},
      {35, "Various Awards Statistics"},
      {36, "Dx Country List"},
      {37, "Continent Based Dx Country List"},
      {38, "Warked All States Award"},
      {39, "Sort DX Country List"},
      {40, "Print Related Commands"},
      {41, "LogBook Print Options"},
      {42, "QSL Print Options"},
      {43, "Labels Print Options"},
      {45, "Options Menu Selection"},
      {46, "Personnal Data Configuration"},
      {47, "Kelvo Global Notes and Switches"},
      {48, "Printer Options Configuration"},
      {49, "Terminal, Communication and Com Port Data Configuration"},
      {50, "Edit/Change BAND Configuration For the Current LogBook"},
      {51, "Edit/Change MODE Configuration For the Current LogBook"},
      {52, "System Time and Date Reset"},
      {53, "Bearing and Grid Calculation"},
      {54, "Add a New Country to the DataBase"},
      {55, "Help on How To Use Help"},
      {60, "Import Contacts From an ADIF File"},
      {61, "Export the LogBook as an ADIF File"},
  };
  auto it = kHints.find(helpContext);
  return it == kHints.end() ? std::string() : it->second;
}

}  // namespace kelvo
