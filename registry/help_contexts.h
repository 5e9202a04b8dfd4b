// Every help context of the program, named once. A context that several
// menu items, windows or messages share (the Browse items, the seven
// continent lists, the print submenus) is one name that each of them
// refers to. Contexts 1..999 belong to menus and menu items, 1000 and above
// to dialogs, windows and messages; 0 is none (tui::hcNoContext). Every
// context in kHelpContexts has a topic in the help file (data/help).
#pragma once

#include <cstdint>

#include "registry/registry_entry.h"

// X(name, number) for every context in use.
#define KELVO_HELP_CONTEXTS(X)                                                     \
  /* The menu bar: menus and their items. */                                       \
  X(hcKelvoMenu, 5)                                                                \
  X(hcAbout, 6)                                                                    \
  X(hcLogMenu, 9)                                                                  \
  X(hcEditRecord, 10)                                                              \
  X(hcOpenLog, 11)                                                                 \
  X(hcAppendLog, 12)                                                               \
  X(hcBrowseLog, 13) /* "Browse Log" and "Browse Start" */                         \
  X(hcPackLog, 14)                                                                 \
  X(hcMergeLog, 15) /* the menu item and the merge's file name question */         \
  X(hcTerminal, 16)                                                                \
  X(hcShellExit, 17)                                                               \
  X(hcExit, 18)                                                                    \
  X(hcSearchMenu, 19)                                                              \
  X(hcSearchCall, 20)                                                              \
  X(hcSearchRecordNo, 21)                                                          \
  X(hcSearchDate, 22)                                                              \
  X(hcBrowseStart, 23) /* the browse starting point question */                    \
  X(hcSummaryMenu, 24)                                                             \
  X(hcLogSummary, 25) /* menu item and window */                                   \
  X(hcCountryData, 26)                                                             \
  X(hcCountryStatistics, 27) /* menu item and window */                            \
  X(hcStationsList, 28)      /* menu item and window */                            \
  X(hcContinentSummary, 29)  /* menu item and window */                            \
  X(hcZoneCq, 30)            /* menu item and window */                            \
  X(hcZoneItu, 31)           /* menu item and window */                            \
  X(hcBandSummary, 32)       /* menu item and window */                            \
  X(hcModeSummary, 33)       /* menu item and window */                            \
  X(hcRebuildSummary, 34)                                                          \
  X(hcAwardsMenu, 35)                                                              \
  X(hcDxCenturyClub, 36)                                                           \
  X(hcAwardList, 37)       /* the seven "Worked All" lists and their window */     \
  X(hcWorkedAllStates, 38) /* menu item and window */                              \
  X(hcSortCountryList, 39)                                                         \
  X(hcPrintMenu, 40)                                                               \
  X(hcPrintLog, 41)    /* the "Logbook" submenu and each of its items */           \
  X(hcPrintCards, 42)  /* the "QSL Cards" submenu and each of its items */         \
  X(hcPrintLabels, 43) /* the "Labels" submenu and each of its items */            \
  X(hcOptionsMenu, 45)                                                             \
  X(hcPersonal, 46)       /* menu item and dialog */                               \
  X(hcSwitches, 47)       /* menu item and dialog */                               \
  X(hcPrinterSetup, 48)   /* menu item and dialog */                               \
  X(hcTerminalSetup, 49)  /* menu item and dialog */                               \
  X(hcBandSetup, 50)      /* menu item and dialog */                               \
  X(hcModeSetup, 51)      /* menu item and dialog */                               \
  X(hcTimeDate, 52)       /* menu item and dialog */                               \
  X(hcBearingAndGrid, 53) /* menu item and dialog */                               \
  X(hcAddCountry, 54)     /* menu item and dialog */                               \
  X(hcUsingHelp, 55)      /* the Help menu and "Using help" */                     \
  /* Dialogs, windows and messages. */                                             \
  X(hcBrowseWindow, 1002)                                                          \
  X(hcSelectLogFile, 1003)                                                         \
  X(hcQsoEditDialog, 1004)                                                         \
  X(hcSearchText, 1005) /* the call search and the prefix searches */              \
  X(hcRecordNumber, 1006)                                                          \
  X(hcDateSearch, 1007)                                                            \
  X(hcBandSelect, 1008)                                                            \
  X(hcModeSelect, 1009)                                                            \
  X(hcContinentSelect, 1010)                                                       \
  X(hcWasPrint, 1011)                                                              \
  X(hcPrintRange, 1012)                                                            \
  X(hcNumberSelection, 1013)                                                       \
  X(hcDistanceBearing, 1014)                                                       \
  X(hcCountrySelect, 1016)                                                         \
  X(hcSetupFile, 1021)                                                             \
  X(hcQslManagerFileNotFound, 1022)                                                \
  X(hcDxccFileOrCallNotFound, 1023) /* the country list, and the station search */ \
  X(hcLogBookName, 1024)                                                           \
  X(hcPackSpace, 1025)                                                             \
  X(hcDupeNotFound, 1026)                                                          \
  X(hcCallNotFound, 1027)                                                          \
  X(hcSearchScope, 1028)                                                           \
  X(hcDateNotFound, 1029)                                                          \
  X(hcCountryNotFound, 1030)                                                       \
  X(hcInsertPage, 1031)                                                            \
  X(hcFreeMemory, 1033)                                                            \
  X(hcAnalyzeLog, 1034)                                                            \
  X(hcNoStateFound, 1036)                                                          \
  X(hcMergeSpace, 1038)                                                            \
  X(hcMergeRefused, 1039)                                                          \
  X(hcInvalidPort, 1040) /* the terminal's install errors */                       \
  X(hcNoHardware, 1041)                                                            \
  X(hcUnknownInstallError, 1042)                                                   \
  X(hcIncompleteRecord, 1043)                                                      \
  X(hcCallSignError, 1044)                                                         \
  X(hcModeError, 1045)                                                             \
  X(hcFreqError, 1046)                                                             \
  X(hcDateError, 1047)                                                             \
  X(hcHelpWindow, 1049) /* the help window, and the "Index" menu item */           \
  X(hcHelpIndex, 1050)                                                             \
  X(hcPrinterFailed, 1160) /* a printer port that cannot be reached */             \
  X(hcPageTooShort, 1161)  /* a page length that cannot hold the print */          \
  /* Contacts in and out as ADIF. */                                               \
  X(hcImportAdif, 60)                                                              \
  X(hcExportAdif, 61)                                                              \
  X(hcImportAdifFile, 1100) /* the file dialogs */                                 \
  X(hcExportAdifFile, 1101)                                                        \
  X(hcImportAdifDone, 1102) /* the notices with the counts */                      \
  X(hcExportAdifDone, 1103)                                                        \
  X(hcAdifFailed, 1104)           /* an import or export that stopped */           \
  X(hcLogBookLocked, 1105)        /* a logbook open in another program */          \
  X(hcInterruptedOperation, 1106) /* an operation found unfinished at open */      \
  /* The QSL services: the Log menu items and their notices. */                    \
  X(hcLotwUpload, 66)                                                              \
  X(hcLotwConfirmations, 67)                                                       \
  X(hcClubLogUpload, 68)                                                           \
  X(hcQslServiceDone, 1200)   /* the notices with the counts */                    \
  X(hcQslServiceFailed, 1201) /* a round trip that could not be made */            \
  X(hcQslLogin, 1202)         /* the login asked when ~/.netrc has none */         \
  X(hcKeptFields, 1107)       /* the ADIF fields of a contact */                   \
  /* DX spots: the Log menu item and its window. */                                \
  X(hcDxSpots, 62)                                                                 \
  X(hcAwardMap, 63)       /* menu item and map screen */                           \
  X(hcActivityCharts, 64) /* menu item */                                          \
  X(hcDxSpotsWindow, 1120)                                                         \
  /* The rig. */                                                                   \
  X(hcRigModel, 1140) /* a KELVO_RIG_MODEL that cannot be used */

// The dialogs and windows of new work take their contexts from these
// ranges, each added to the list above with its topic when it is built:
//   1100..1119 ADIF import and export    1120..1139 DX spots
//   1140..1159 rig control               1160..1179 printing extras
//   1180..1199 terminal extras           1200..1219 QSL services

namespace kelvo {

// The status line's ranges: menus and their items, then dialogs and windows.
inline constexpr std::uint16_t kFirstMenuContext = 1;
inline constexpr std::uint16_t kLastMenuContext = 999;
inline constexpr std::uint16_t kFirstDialogContext = 1000;

#define KELVO_DEFINE_NUMBER(name, number) inline constexpr std::uint16_t name = number;
KELVO_HELP_CONTEXTS(KELVO_DEFINE_NUMBER)
#undef KELVO_DEFINE_NUMBER

#define KELVO_ENTRY(name, number) {#name, number},
inline constexpr RegistryEntry kHelpContexts[] = {KELVO_HELP_CONTEXTS(KELVO_ENTRY)};
#undef KELVO_ENTRY

static_assert(NumbersAreUnique(kHelpContexts), "a help context is given two names");
static_assert(NumbersWithin(kHelpContexts, kFirstMenuContext, 65535), "context 0 means none");

}  // namespace kelvo
