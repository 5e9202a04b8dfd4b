/*
 * Checks how a decoded message becomes a spot: ParseCq picks the caller and grid out of a CQ text,
 * and SpotOfDecode joins them with the dial frequency, audio offset, signal report and time.
 */
#include "wsjtx/wsjtx_decodes.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(WsjtxDecodes, CqMessagesGiveTheCallerAndGrid) {
  struct Case {
    const char* message;
    // Empty when the text is no usable CQ. RR73 has the shape of a grid but is refused as one.
    std::optional<CqCall> cq;
  } cases[] = {
      {"CQ JA1XYZ PM95", CqCall{"JA1XYZ", "PM95"}},
      {"CQ DX JA1XYZ PM95", CqCall{"JA1XYZ", "PM95"}},
      {"CQ POTA K1ABC FN42", CqCall{"K1ABC", "FN42"}},
      {"CQ K1ABC", CqCall{"K1ABC", ""}},
      {"CQ NA K1ABC", CqCall{"K1ABC", ""}},
      {"CQ 123 K1ABC FN42", CqCall{"K1ABC", "FN42"}},
      {"cq pj4/k1abc", CqCall{"PJ4/K1ABC", ""}},
      {"CQ <PJ4/K1ABC>", CqCall{"PJ4/K1ABC", ""}},
      {"JA1XYZ K1ABC FN42", std::nullopt},
      {"K1ABC JA1XYZ RR73", std::nullopt},
      {"CQ", std::nullopt},
      {"CQ DX", std::nullopt},
      {"CQ K1ABC RR73", std::nullopt},
      {"CQ DX K1ABC FN42 EXTRA", std::nullopt},
      {"CQ TOOLONGCALL1234 FN42", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCq(c.message), c.cq) << c.message;
}

TEST(WsjtxDecodes, ACqIsASpotAtTheDialPlusTheAudioOffset) {
  WsjtxDecode d;
  d.message = "CQ JA1XYZ PM95";
  d.deltaHz = 1234;
  d.snr = -7;
  // This symbol stands for FT8. The fallback passed below is FT4, so the comment shows that a
  // known symbol takes precedence.
  d.mode = "~";
  // Milliseconds since midnight for 23:24:15; the spot keeps hours and minutes only, as 2324.
  d.timeMs = (23 * 60 + 24) * 60'000 + 15'000;
  const std::optional<SpotLine> s = SpotOfDecode(d, 14'074'000, "FT4");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hz, 14'075'234);
  EXPECT_EQ(s->call, "JA1XYZ");
  EXPECT_EQ(s->comment, "FT8 -7 dB");
  EXPECT_EQ(s->timeUtc, 2324);
  EXPECT_EQ(s->locator, "PM95");
  EXPECT_EQ(s->spotter, "WSJT-X");
  d.mode = "?";  // a symbol not known: the status's mode
  EXPECT_EQ(SpotOfDecode(d, 14'074'000, "FT4")->comment, "FT4 -7 dB");
  EXPECT_FALSE(SpotOfDecode(d, 0, "FT8"));  // no status yet: no dial
  d.offAir = true;                          // decoded from a recording
  EXPECT_FALSE(SpotOfDecode(d, 14'074'000, "FT8"));
}

}  // namespace
}  // namespace kelvo
