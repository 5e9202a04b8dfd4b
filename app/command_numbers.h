// The program's command numbers (the framework's own are below 100) and the
// help contexts that more than one place refers to.
#pragma once

#include <cstdint>

namespace kelvo {

// The numbers under which the application registers and finds its handlers, followed by a few help
// contexts. The handler table has one entry per number, so a number used twice would let the later
// registration silently replace the earlier one. New values must therefore also keep clear of
// command numbers defined elsewhere, such as 240 and 241 for ADIF.
constexpr std::uint16_t cmAbout = 100;
constexpr std::uint16_t cmOpenLog = 110;
constexpr std::uint16_t cmAppendLog = 111;
constexpr std::uint16_t cmBrowseLog = 112;
constexpr std::uint16_t cmEditRecord = 113;
constexpr std::uint16_t cmPackLog = 115;
constexpr std::uint16_t cmMergeLog = 116;
constexpr std::uint16_t cmTerminal = 118;
constexpr std::uint16_t cmShellExit = 119;
constexpr std::uint16_t cmSearchCall = 120;
constexpr std::uint16_t cmSearchDate = 122;
constexpr std::uint16_t cmLogSummary = 130;
constexpr std::uint16_t cmCountryStatistics = 131;
constexpr std::uint16_t cmStationsList = 132;
constexpr std::uint16_t cmContinentSummary = 134;
constexpr std::uint16_t cmZoneCq = 135;
constexpr std::uint16_t cmZoneItu = 136;
constexpr std::uint16_t cmModeSummary = 137;
constexpr std::uint16_t cmBandSummary = 138;
constexpr std::uint16_t cmRebuildSummary = 139;
// The numbers 140 to 146 are the lists that share one handler body, told apart by a table of
// filters; 148 and 149 have handlers of their own.
constexpr std::uint16_t cmWorkedAllCountries = 140;
constexpr std::uint16_t cmWorkedAllEurope = 141;
constexpr std::uint16_t cmWorkedAllAfrica = 142;
constexpr std::uint16_t cmWorkedAllAsia = 143;
constexpr std::uint16_t cmWorkedAllNorthAmerica = 144;
constexpr std::uint16_t cmWorkedAllOceania = 145;
constexpr std::uint16_t cmWorkedAllSouthAmerica = 146;
constexpr std::uint16_t cmWorkedAllStates = 148;
constexpr std::uint16_t cmSortCountryList = 149;
// The last digit names the same choice in the three print groups: confirmed is 153 for the log,
// 163 for cards and 173 for labels. By band and by mode exist for the log alone.
constexpr std::uint16_t cmPrintLogRange = 152;
constexpr std::uint16_t cmPrintLogConfirmed = 153;
constexpr std::uint16_t cmPrintLogNotConfirmed = 154;
constexpr std::uint16_t cmPrintLogSelected = 155;
constexpr std::uint16_t cmPrintLogByBand = 156;
constexpr std::uint16_t cmPrintLogByMode = 157;
constexpr std::uint16_t cmPrintCardsRange = 162;
constexpr std::uint16_t cmPrintCardsConfirmed = 163;
constexpr std::uint16_t cmPrintCardsNotConfirmed = 164;
constexpr std::uint16_t cmPrintCardsSelected = 165;
constexpr std::uint16_t cmPrintLabelsRange = 172;
constexpr std::uint16_t cmPrintLabelsConfirmed = 173;
constexpr std::uint16_t cmPrintLabelsNotConfirmed = 174;
constexpr std::uint16_t cmPrintLabelsSelected = 175;
constexpr std::uint16_t cmPersonal = 180;
constexpr std::uint16_t cmSwitches = 181;
constexpr std::uint16_t cmPrinterSetup = 182;
constexpr std::uint16_t cmTerminalSetup = 183;
constexpr std::uint16_t cmBandSetup = 184;
constexpr std::uint16_t cmModeSetup = 185;
constexpr std::uint16_t cmTimeDateReset = 190;
constexpr std::uint16_t cmBearingAndGrid = 191;
constexpr std::uint16_t cmAddCountry = 192;
constexpr std::uint16_t cmBrowseStart = 200;
// A help command is not its help context: this one opens context 55, and cmHelpIndex opens 1050.
constexpr std::uint16_t cmHelpOnHelp = 1250;
constexpr std::uint16_t cmHelpIndex = 1252;

constexpr std::uint16_t hcHelpIndex = 1050;
constexpr std::uint16_t hcHelpWindow = 1049;
constexpr std::uint16_t hcUsingHelp = 55;
constexpr std::uint16_t hcRebuildSummary = 34;

}  // namespace kelvo
