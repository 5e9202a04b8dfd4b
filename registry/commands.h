// Every command number of the program, named once. The framework's own
// commands (below 100) are tui/commands.h. A command is added to the list
// below with its name and number; the name becomes a constant and the
// table kCommands, which the compiler checks for numbers given twice.
#pragma once

#include <cstdint>

#include "registry/registry_entry.h"

// X(name, number) for every command in use.
#define KELVO_COMMANDS(X)                                                      \
  /* The menu bar, the status line and their keys. */                          \
  X(cmAbout, 100)                                                              \
  X(cmOpenLog, 110)                                                            \
  X(cmAppendLog, 111)                                                          \
  X(cmBrowseLog, 112)                                                          \
  X(cmEditRecord, 113) /* "Edit Record" and "Record No" both send it */        \
  X(cmPackLog, 115)                                                            \
  X(cmMergeLog, 116)                                                           \
  X(cmTerminal, 118)                                                           \
  X(cmShellExit, 119)                                                          \
  X(cmSearchCall, 120)                                                         \
  X(cmSearchDate, 122)                                                         \
  X(cmLogSummary, 130)                                                         \
  X(cmCountryStatistics, 131)                                                  \
  X(cmStationsList, 132)                                                       \
  X(cmContinentSummary, 134)                                                   \
  X(cmZoneCq, 135)                                                             \
  X(cmZoneItu, 136)                                                            \
  X(cmModeSummary, 137)                                                        \
  X(cmBandSummary, 138)                                                        \
  X(cmRebuildSummary, 139)                                                     \
  X(cmWorkedAllCountries, 140)                                                 \
  X(cmWorkedAllEurope, 141)                                                    \
  X(cmWorkedAllAfrica, 142)                                                    \
  X(cmWorkedAllAsia, 143)                                                      \
  X(cmWorkedAllNorthAmerica, 144)                                              \
  X(cmWorkedAllOceania, 145)                                                   \
  X(cmWorkedAllSouthAmerica, 146)                                              \
  X(cmWorkedAllStates, 148)                                                    \
  X(cmSortCountryList, 149)                                                    \
  X(cmAwardMap, 150)                                                           \
  X(cmActivityCharts, 151)                                                     \
  X(cmPrintLogRange, 152)                                                      \
  X(cmPrintLogConfirmed, 153)                                                  \
  X(cmPrintLogNotConfirmed, 154)                                               \
  X(cmPrintLogSelected, 155)                                                   \
  X(cmPrintLogByBand, 156)                                                     \
  X(cmPrintLogByMode, 157)                                                     \
  X(cmPrintCardsRange, 162)                                                    \
  X(cmPrintCardsConfirmed, 163)                                                \
  X(cmPrintCardsNotConfirmed, 164)                                             \
  X(cmPrintCardsSelected, 165)                                                 \
  X(cmPrintLabelsRange, 172)                                                   \
  X(cmPrintLabelsConfirmed, 173)                                               \
  X(cmPrintLabelsNotConfirmed, 174)                                            \
  X(cmPrintLabelsSelected, 175)                                                \
  X(cmPersonal, 180)                                                           \
  X(cmSwitches, 181)                                                           \
  X(cmPrinterSetup, 182)                                                       \
  X(cmTerminalSetup, 183)                                                      \
  X(cmBandSetup, 184)                                                          \
  X(cmModeSetup, 185)                                                          \
  X(cmTimeDateReset, 190)                                                      \
  X(cmBearingAndGrid, 191)                                                     \
  X(cmAddCountry, 192)                                                         \
  X(cmBrowseStart, 200)                                                        \
  X(cmHelpOnHelp, 1250)                                                        \
  X(cmHelpIndex, 1252)                                                         \
  /* The record edit dialog's buttons. */                                      \
  X(cmSaveRecord, 211)                                                         \
  X(cmDeleteRecord, 212)                                                       \
  X(cmNextDupe, 213)                                                           \
  /* Broadcasts the entry fields send their dialog once a field checks out. */ \
  X(cmLookupQslManager, 221)                                                   \
  X(cmCheckDupes, 222)                                                         \
  X(cmLookupCountry, 223)                                                      \
  X(cmShowBandStatus, 224)                                                     \
  X(cmShowZoneGrid, 225)                                                       \
  X(cmDefaultReports, 226)                                                     \
  /* The New Country dialog's "Add/Save". */                                   \
  X(cmAddSaveCountry, 230)                                                     \
  /* The third button of a statistics window (Next 30, Next Mode, ...). */     \
  X(cmStatsNext, 235)                                                          \
  /* "DX Spots" in the Log menu, and the buttons of its window. */             \
  X(cmDxSpots, 242)                                                            \
  X(cmSpotsLog, 243)                                                           \
  X(cmSpotsNeeded, 244)                                                        \
  X(cmSpotsAll, 245)                                                           \
  /* Contacts in and out as ADIF. */                                           \
  X(cmImportAdif, 240)                                                         \
  X(cmExportAdif, 241)                                                         \
  /* The QSL services in the Log menu. */                                      \
  X(cmLotwUpload, 250)                                                         \
  X(cmLotwConfirmations, 251)                                                  \
  X(cmClubLogUpload, 252)                                                      \
  /* The record edit dialog's Alt-G: a contact's ADIF fields. */               \
  X(cmKeptFields, 246)

// 247..249 are spare for the DX spots and ADIF windows' own commands; a
// feature that uses one adds it to the list above.

namespace kelvo {

#define KELVO_DEFINE_NUMBER(name, number) inline constexpr std::uint16_t name = number;
KELVO_COMMANDS(KELVO_DEFINE_NUMBER)
#undef KELVO_DEFINE_NUMBER

#define KELVO_ENTRY(name, number) {#name, number},
inline constexpr RegistryEntry kCommands[] = {KELVO_COMMANDS(KELVO_ENTRY)};
#undef KELVO_ENTRY

static_assert(NumbersAreUnique(kCommands), "a command number is given to two commands");
static_assert(NumbersWithin(kCommands, 100, 65535), "the framework's commands are below 100");

}  // namespace kelvo
