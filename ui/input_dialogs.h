// Small modal dialogs that ask the operator for one value. Each runs on the
// desktop with the caller's title and help context and returns the command
// that ended it: the accept button's, or cmCancel for "Esca~p~e", Esc and
// the close icon.
#pragma once

#include <cstdint>
#include <string>

#include "tui/application.h"

namespace kelvo::ui {

// A date under the mask "99/99/99", preset from month, day and year (a 0
// shows as blanks; all three 0 give an empty field). "~S~earch" gives cmOK.
// The three values are read back from the field whatever ended the dialog
// (0 for missing or non-numeric digits).
tui::Command AskDate(tui::Application& app, const std::string& title, tui::HelpContext helpContext,
                     std::uint8_t& month, std::uint8_t& day, std::uint8_t& year);

// A text of `width` (10..54) characters under the mask firstMaskChar +
// otherMaskChar * (width - 1). "~A~ccept" gives cmYes. The value is read
// back whatever ended the dialog.
tui::Command AskText(tui::Application& app, tui::HelpContext helpContext, const std::string& title,
                     const std::string& label, std::string& value, int width, char firstMaskChar,
                     char otherMaskChar);
// AskText with the first character made upper case and the rest as typed.
tui::Command AskTextCapitalized(tui::Application& app, tui::HelpContext helpContext,
                                const std::string& title, const std::string& label,
                                std::string& value, int width);

// A contact number of up to seven digits (0 when left empty); the range is
// shown but not enforced. "~A~ccept" gives cmOK.
tui::Command AskNumber(tui::Application& app, tui::HelpContext helpContext,
                       const std::string& title, std::int32_t& value, std::int32_t low,
                       std::int32_t high);

// A range of contact numbers. Only on cmOK ("~A~ccept") are start and end
// set: start kept within low..high, end within start..high (an empty start
// becomes low, an empty end becomes start).
tui::Command AskRange(tui::Application& app, std::int32_t& start, std::int32_t& end,
                      std::int32_t low, std::int32_t high, const std::string& title,
                      tui::HelpContext helpContext);

// The clamping AskRange applies to the two texts typed.
void ClampRange(const std::string& startText, const std::string& endText, std::int32_t low,
                std::int32_t high, std::int32_t& start, std::int32_t& end);

}  // namespace kelvo::ui
