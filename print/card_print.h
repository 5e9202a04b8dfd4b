// QSL cards and labels on the page, and the contacts each card and label
// command takes. Printing never marks a card as sent: the operator sets the
// QSL sent flag in the record edit dialog.
#pragma once

#include <cstdint>

#include "logbook/entry_form.h"
#include "print/contact_reader.h"
#include "print/print_job.h"
#include "print/selected_numbers.h"
#include "setup/setup_data.h"

namespace kelvo::print {

enum class CardKind { Card, Label };

struct CardPrint {
  PrintSource source;
  const SetupData& setup;
  CardKind kind;
};

// Adds one card (23 lines) and sends the page when another card would not
// fit: LineCounter + 23 > LinesPerPage.
PrintResult PrintQslCard(PrintJob& job, const EntryForm& form, const SetupData& setup);
// Adds one label and sends the page when another label would not fit.
PrintResult PrintQslLabel(PrintJob& job, const EntryForm& form, const SetupData& setup);

// True when the page holds one card or label; refuses the job (a notice)
// when not. Every command below asks first.
bool CardsFit(PrintJob& job, const CardPrint& print);

// Range, confirmed and not-confirmed print only contacts whose card is not
// yet sent and stop at a cancelled page; the selected contacts are printed
// whatever their QSL flags, going on after a cancelled page.
void PrintCardRange(PrintJob& job, const CardPrint& print, std::int32_t start, std::int32_t end);
void PrintCardsByQsl(PrintJob& job, const CardPrint& print, bool confirmed);
void PrintCardsSelected(PrintJob& job, const CardPrint& print, const SelectedNumbers& numbers);

}  // namespace kelvo::print
