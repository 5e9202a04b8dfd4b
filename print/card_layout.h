// The QSL card (23 lines between cut marks: the operator's place and call
// in large print, the contact's data, name and address) and the stick-on
// label (five text lines, padded with blank lines to the label height).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "logbook/entry_form.h"
#include "setup/setup_data.h"

namespace kelvo::print {

constexpr int kQslCardLines = 23;
constexpr int kLabelTextLines = 5;

std::array<std::string, kQslCardLines> QslCardLines(const EntryForm& form, const SetupData& setup);

// The label's lines: (LabelLines - 5) / 2 blank lines above the text, the
// rest of the height below (the odd line at the bottom). A label height
// below five lines still prints all five text lines, without blank lines.
std::vector<std::string> QslLabelLines(const EntryForm& form, const SetupData& setup);
int LabelHeight(const PrinterSetup& printer);

// "Tnx QSL 73" for a contact whose card was received, "Pse QSL 73" else.
const char* QslThanks(const EntryForm& form);

}  // namespace kelvo::print
