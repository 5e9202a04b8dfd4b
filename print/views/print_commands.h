// The commands of the Print menu: the six log prints, and the four card
// and four label prints. Each refuses a page too short before it asks for
// anything, asks for the range or the numbers, and prints behind the wait
// window (all but the selected-contacts commands and the card and label
// ranges). The printer's questions and failures come as notice boxes.
#pragma once

#include <string>

#include "logbook/logbook_file.h"
#include "print/card_print.h"
#include "print/log_print.h"
#include "registry/help_contexts.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "tui/application.h"

namespace kelvo::print_views {

// What the print commands read; nothing of it is changed by printing.
struct PrintContext {
  tui::Application& app;
  const SetupData& setup;
  std::string programDirectory;  // where LPTn.PRN goes when KELVO_LPTn is unset
  const LogBookFile& log;
  QslManagerLookup qslManager;
  const BandTable& bands;
  const NameLists& names;
};

// "Range": AskRange titled "Log Print" over 1..NextRecordNo - 1.
void LogRangeCommand(const PrintContext& ctx);
// "CFM QSOs" and "Not CFM QSOs".
void LogByQslCommand(const PrintContext& ctx, print::QslReceivedFilter filter);
// "Selected QSOs": the number selection titled "Log Print".
void LogSelectedCommand(const PrintContext& ctx);
void LogByBandCommand(const PrintContext& ctx);
void LogByModeCommand(const PrintContext& ctx);

// The same four for cards ("QSL Print", " QSL Print" for the selection) and
// labels ("Label Print").
void CardRangeCommand(const PrintContext& ctx, print::CardKind kind);
void CardsByQslCommand(const PrintContext& ctx, print::CardKind kind, bool confirmed);
void CardsSelectedCommand(const PrintContext& ctx, print::CardKind kind);

}  // namespace kelvo::print_views
