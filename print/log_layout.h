// The printed log: the five heading lines of a page and the line (and the
// remark line) of one contact.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "logbook/entry_form.h"

namespace kelvo::print {

constexpr int kLogHeadingLines = 5;

// Heading line 1 names the operator's call (in bold) and the logbook file.
std::array<std::string, kLogHeadingLines> LogHeaderLines(const std::string& ownCall,
                                                         const std::string& logFileName);

// The 131 columns of one contact, from its form's texts.
std::string LogLine(const EntryForm& form, std::int32_t recordNo);
// The line under a contact with a remark: eight blanks, then the remark.
std::string LogRemarkLine(const EntryForm& form);

}  // namespace kelvo::print
