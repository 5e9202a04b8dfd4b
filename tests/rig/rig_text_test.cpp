/*
 * Checks how a rig's frequency, mode and status become short text for the logbook and the rig
 * view. Each test walks a table of inputs with the exact text expected, and a failure prints the
 * frequency or mode at fault. A frequency or mode with no fitting text gives an empty string.
 */
#include "rig/rig_text.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(FreqFieldText, SevenCharactersOfMegahertzCutNeverRounded) {
  struct Case {
    std::int64_t hz;
    const char* text;
  };
  // The point counts among the seven characters: 14,349,999 Hz is 14.349999 MHz and gives 14.3499,
  // where rounding would show the band edge 14.3500. With six digits of MHz the point would come
  // last and is left out.
  const Case cases[] = {
      {14'205'000, "14.2050"},
      {144'300'000, "144.300"},
      {1'296'200'000, "1296.20"},
      {10'368'100'000, "10368.1"},
      {1'838'000, "1.83800"},
      // Band edges: the text never lies above the rig's frequency.
      {14'000'000, "14.0000"},
      {13'999'999, "13.9999"},
      {14'349'999, "14.3499"},
      {14'350'000, "14.3500"},
      {147'999'999, "147.999"},
      // Rigs that step in whole kHz or in 10 Hz.
      {7'074'000, "7.07400"},
      {475'000, "0.47500"},
      {136'000, "0.13600"},
      {14'074'010, "14.0740"},
      // Whole MHz from six digits on; more than seven do not fit.
      {241'000'000'000, "241000"},
      {1'234'567'000'000, "1234567"},
      {12'345'678'000'000, ""},
      {0, ""},
      {-14'205'000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FreqFieldText(c.hz), c.text) << c.hz << " Hz";
}

TEST(LogbookModeFor, RigModesMapToTheLogbookModes) {
  struct Case {
    const char* rig;
    const char* logbook;
  };
  // Case matters: "USB" gives "SSB", but "usb" gives nothing.
  const Case cases[] = {
      {"USB", "SSB"},
      {"LSB", "SSB"},
      {"CW", "CW"},
      {"CWR", "CW"},
      {"RTTY", "RTTY"},
      {"RTTYR", "RTTY"},
      {"PKTUSB", "PCK"},
      {"PKTLSB", "PCK"},
      {"PKTFM", "PCK"},
      {"AM", "AM"},
      {"SAM", "AM"},
      {"FM", "FM"},
      {"WFM", "FM"},
      // No logbook mode: the field stays as it was.
      {"DSB", ""},
      {"FAX", ""},
      {"D-STAR", ""},
      {"", ""},
      {"usb", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogbookModeFor(c.rig), c.logbook) << c.rig;
}

TEST(RigViewText, TenCharactersOfFrequencyAndModeOrNoRig) {
  struct Case {
    RigStatus status;
    const char* text;
  };
  // Six characters of frequency, a space and three of mode make ten, so PKTUSB shows as PKT and
  // 10368.1 MHz as 10368 with no trailing point. When frequency or mode is missing, the space goes
  // too.
  const Case cases[] = {
      {{true, {14'205'000, "USB"}}, "14.205 USB"},
      {{true, {7'074'000, "PKTUSB"}}, "7.0740 PKT"},
      {{true, {145'000'000, "FM"}}, "145.00 FM"},
      {{true, {1'296'200'000, "CWR"}}, "1296.2 CWR"},
      {{true, {10'368'100'000, "USB"}}, "10368 USB"},
      {{true, {241'000'000'000, "CW"}}, "241000 CW"},
      {{true, {7'074'000, ""}}, "7.0740"},
      {{true, {12'345'678'000'000, "USB"}}, "USB"},
      {{false, {14'205'000, "USB"}}, "No Rig"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RigViewText(c.status), c.text) << c.status.reading.frequencyHz << " Hz";
}

}  // namespace
}  // namespace kelvo
