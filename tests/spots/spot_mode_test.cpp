/*
 * Checks how a spot gets its mode and what is then done with it. A mode word in the comment is
 * looked for first, and the frequency's band segment decides when there is none. The result is
 * then mapped to a slot of the logbook's mode table or to a mode name for the rig.
 */
#include "spots/spot_mode.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// The expected values are the name, the ADIF mode, the ADIF submode and whether the comment
// supplied them. Words match whole and in either case, and a slash separates words, so "LSB/CW
// split" gives LSB.
TEST(SpotModeTest, TheFirstModeWordOfTheCommentWins) {
  struct Case {
    const char* comment;
    SpotMode want;
  };
  const Case kCases[] = {
      {"CW    14 dB  26 WPM  CQ", {"CW", "CW", "", true}},
      {"FT8 -15 dB 1234Hz", {"FT8", "FT8", "", true}},
      {"ft4 tnx", {"FT4", "MFSK", "FT4", true}},
      {"up 5 usb", {"USB", "SSB", "USB", true}},
      {"LSB/CW split", {"LSB", "SSB", "LSB", true}},
      {"RTTY contest", {"RTTY", "RTTY", "", true}},
      {"bpsk63 cq", {"BPSK63", "PSK", "BPSK63", true}},
      {"PSK31", {"PSK31", "PSK", "PSK31", true}},
      {"CWOPS member", {}},  // a word that only begins with a mode name
      {"599 tnx QSO", {}},
      {"", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(CommentMode(c.comment), c.want) << c.comment;
}

// A segment's upper edge belongs to what follows: 14099900 is still RTTY, 14100000 is SSB, and
// 14350000 has no mode.
TEST(SpotModeTest, WithoutAModeWordTheBandSegmentDecides) {
  struct Case {
    std::int64_t hz;
    const char* name;
  };
  const Case kCases[] = {
      {14025000, "CW"},  {14074500, "FT8"}, {14081000, "FT4"},  {14085000, "RTTY"},
      {14200000, "SSB"}, {14100000, "SSB"}, {14099900, "RTTY"}, {7074000, "FT8"},
      {3790000, "SSB"},  {1822000, "CW"},   {50313500, "FT8"},  {145500000, "FM"},
      {14350000, ""},    {5000000, ""},     {432100000, ""},
  };
  for (const Case& c : kCases) {
    SpotMode got = SegmentMode(c.hz);
    EXPECT_EQ(got.name, c.name) << c.hz;
    EXPECT_FALSE(got.fromComment) << c.hz;
  }
  EXPECT_EQ(ModeOfSpot("tnx qso", 14025000).name, "CW");
  EXPECT_EQ(ModeOfSpot("RTTY", 14025000).name, "RTTY");
}

// Slots count from 1, and 0 means the logbook has no name for the mode. Both sidebands share the
// SSB slot.
TEST(SpotModeTest, MapsToTheLogbooksModes) {
  ModeTable modes;
  SetDefaultModes(modes);  // SSB CW RTTY PCK AM FM
  EXPECT_EQ(LogbookModeOf(CommentMode("cw"), modes), 2);
  EXPECT_EQ(LogbookModeOf(CommentMode("RTTY"), modes), 3);
  EXPECT_EQ(LogbookModeOf(CommentMode("USB"), modes), 1);
  EXPECT_EQ(LogbookModeOf(CommentMode("lsb"), modes), 1);
  EXPECT_EQ(LogbookModeOf(CommentMode("PACKET"), modes), 4);
  EXPECT_EQ(LogbookModeOf(CommentMode("FT8"), modes), 0);
  EXPECT_EQ(LogbookModeOf(CommentMode("FT4"), modes), 0);
  // The renaming must come after the checks above, which rely on slot 4 still being PCK and on FT8
  // being absent.
  modes.Name(4) = "ft8";
  modes.Name(5) = "FT4";
  EXPECT_EQ(LogbookModeOf(CommentMode("FT8"), modes), 4);
  EXPECT_EQ(LogbookModeOf(CommentMode("FT4"), modes), 5);  // ADIF's MFSK submode
  EXPECT_EQ(LogbookModeOf(SpotMode{}, modes), 0);
}

// Plain SSB takes its sideband from the frequency, LSB at 3790000 and USB at 14200000, but a
// sideband named in the comment stands, as USB does at 7150000.
TEST(SpotModeTest, TunesARigToTheSpotsMode) {
  struct Case {
    const char* comment;
    std::int64_t hz;
    const char* rigMode;
  };
  const Case kCases[] = {
      {"CW", 14025000, "CW"},     {"", 3790000, "LSB"},        {"", 14200000, "USB"},
      {"usb", 7150000, "USB"},    {"FT8", 14074500, "PKTUSB"}, {"psk31", 14070500, "PKTUSB"},
      {"RTTY", 14085000, "RTTY"}, {"", 145500000, "FM"},       {"", 5000000, ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(RigModeForSpot(ModeOfSpot(c.comment, c.hz), c.hz), c.rigMode) << c.comment << c.hz;
}

}  // namespace
}  // namespace kelvo
