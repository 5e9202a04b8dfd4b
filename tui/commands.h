// The framework's own command numbers. The program's commands start at 100.
#pragma once

#include <cstdint>

namespace kelvo::tui {

using Command = std::uint16_t;

// A default-built Event carries this number as well, so a command of 0 means something only
// together with the event's kind.
constexpr Command cmValid = 0;
constexpr Command cmQuit = 1;
constexpr Command cmError = 2;
constexpr Command cmMenu = 3;
constexpr Command cmClose = 4;
constexpr Command cmZoom = 5;
constexpr Command cmResize = 6;
constexpr Command cmNext = 7;
constexpr Command cmPrev = 8;
constexpr Command cmHelp = 9;
constexpr Command cmOK = 10;
constexpr Command cmCancel = 11;
constexpr Command cmYes = 12;
constexpr Command cmNo = 13;
// A Dialog sends this as a broadcast when Enter is left unused, although the number lies outside
// the broadcast range.
constexpr Command cmDefault = 14;

// Broadcasts the framework sends between its views (60..99).
constexpr Command cmReceivedFocus = 60;
constexpr Command cmReleasedFocus = 61;
constexpr Command cmCommandSetChanged = 62;
constexpr Command cmScrollBarChanged = 63;
constexpr Command cmScrollBarClicked = 64;
constexpr Command cmSelectWindowNum = 65;
constexpr Command cmListItemSelected = 66;
constexpr Command cmRecordHistory = 67;
constexpr Command cmGrabDefault = 68;
constexpr Command cmReleaseDefault = 69;
// The info pointer is the FileList that sent it. FileDialog acts on this and on
// cmFileDoubleClicked just when that is its own list.
constexpr Command cmFileFocused = 70;
constexpr Command cmFileDoubleClicked = 71;

// Help contexts: 0 means none.
using HelpContext = std::uint16_t;
constexpr HelpContext hcNoContext = 0;

}  // namespace kelvo::tui
