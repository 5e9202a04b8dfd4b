/*
 * Checks that WSJT-X datagrams are written and read correctly, without any socket. Small builders
 * make message bodies and wrap them with a schema and an id; the tests encode them, turn the text
 * into bytes and decode them again. One test compares against captured bytes, so an error made
 * alike in encoder and decoder would still show. Others damage encoded messages at known offsets
 * and expect a particular refusal, and the last checks the calendar arithmetic under the date
 * fields.
 */
#include "wsjtx/wsjtx_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

WsjtxStatus StatusOf(std::uint64_t hz, const std::string& mode) {
  WsjtxStatus s;
  s.dialHz = hz;
  s.mode = mode;
  return s;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Tests that don't care about the schema get 2; the round-trip test passes 2 and 3 explicitly.
WsjtxMessage Message(WsjtxBody body, std::uint32_t schema = 2) {
  return WsjtxMessage{schema, "WSJT-X", std::move(body)};
}

// The start and end times differ by 36 seconds, so a decoder that mixed up the two fields would be
// noticed.
WsjtxQsoLogged SampleQso() {
  WsjtxQsoLogged q;
  q.timeOff = FromCivil({2027, 1, 1, 23, 24, 6});
  q.timeOn = FromCivil({2027, 1, 1, 23, 23, 30});
  q.dxCall = "JA1XYZ";
  q.dxGrid = "PM95";
  q.txHz = 14'075'500;
  q.mode = "FT8";
  q.reportSent = "-12";
  q.reportReceived = "-08";
  q.name = "Taro";
  q.comments = "tnx";
  q.propagationMode = "F2";
  return q;
}

// The heartbeat WSJT-X 2.6.1 sends, byte for byte as captured.
TEST(WsjtxMessage, HeartbeatMatchesTheCapturedBytes) {
  // The explicit lengths 22 and 17 are needed because the bytes contain zeros, at which a plain
  // literal would end. The first part is magic, schema, type and id length (4 bytes each) plus the
  // six characters of the id; the second is the highest schema, a length of 5, "2.6.1" and a zero
  // length. The literal is split after \x05 because the digit 2 would otherwise be read as part of
  // the hex escape.
  const std::string expected =
      std::string("\xad\xbc\xcb\xda\0\0\0\x02\0\0\0\0\0\0\0\x06WSJT-X", 22) +
      std::string(
          "\0\0\0\x03\0\0\0\x05"
          "2.6.1\0\0\0\0",
          17);
  ASSERT_EQ(expected.size(), 39u);
  WsjtxHeartbeat h;
  h.maxSchema = 3;
  h.version = "2.6.1";
  EXPECT_EQ(EncodeWsjtx(Message(h)), expected);
  const WsjtxDecoded d = DecodeWsjtx(Bytes(expected));
  ASSERT_TRUE(d.message);
  EXPECT_EQ(std::get<WsjtxHeartbeat>(d.message->body), h);
}

TEST(WsjtxMessage, EveryTypeReadsBackAsWritten) {
  WsjtxStatus s;
  s.dialHz = 14'074'000;
  s.mode = "FT8";
  s.dxCall = "JA1XYZ";
  s.decoding = true;
  s.txDf = 1500;
  s.configurationName = "Default";
  WsjtxDecode dec;
  // 23:24 as milliseconds since midnight: 82,800,000 + 1,440,000 = 84,240,000.
  dec.timeMs = 23 * 3'600'000 + 24 * 60'000;
  dec.snr = -12;
  dec.deltaTime = 0.3;
  dec.deltaHz = 1234;
  dec.mode = "~";
  dec.message = "CQ JA1XYZ PM95";
  WsjtxHighlight hl{"JA1XYZ", WsjtxColor::Rgb(255, 85, 85), WsjtxColor::Rgb(0, 0, 0), true};
  const std::vector<WsjtxBody> bodies = {
      WsjtxHeartbeat{3, "2.6.1", "abc"},    s, dec, WsjtxClear{}, SampleQso(), WsjtxClose{},
      WsjtxLoggedAdif{"<call:3>K1A <eor>"}, hl};
  for (std::uint32_t schema : {2u, 3u})
    for (const WsjtxBody& body : bodies) {
      const WsjtxMessage m = Message(body, schema);
      const WsjtxDecoded d = DecodeWsjtx(Bytes(EncodeWsjtx(m)));
      ASSERT_TRUE(d.message) << "type index " << body.index();
      EXPECT_EQ(*d.message, m) << "type index " << body.index();
    }
}

TEST(WsjtxMessage, AnOlderSendersShortMessageTakesDefaults) {
  // A QSO Logged that ends after its mode (no reports, no start time).
  WsjtxQsoLogged q = SampleQso();
  std::string full = EncodeWsjtx(Message(q));
  // Cuts just behind the mode's last character, so the message ends on a field boundary and not
  // inside a field.
  const std::size_t cut = full.find("FT8") + 3;
  const WsjtxDecoded d = DecodeWsjtx(Bytes(full.substr(0, cut)));
  ASSERT_TRUE(d.message);
  const auto& got = std::get<WsjtxQsoLogged>(d.message->body);
  EXPECT_EQ(got.mode, "FT8");
  EXPECT_EQ(got.reportSent, "");
  EXPECT_EQ(got.timeOn, q.timeOff);  // started as it ended
}

TEST(WsjtxMessage, MalformedDatagramsAreRefusedWithTheirReason) {
  const std::string status = EncodeWsjtx(Message(StatusOf(14'074'000, "FT8")));
  const std::string qso = EncodeWsjtx(Message(SampleQso()));
  // Overwrites as many bytes as `with` holds and inserts nothing, so the fields behind keep their
  // offsets.
  auto replaced = [](std::string s, std::size_t at, const std::string& with) {
    return s.replace(at, with.size(), with);
  };
  // 22, the offset of the first field after the id. Before it, the schema is at 4, the type at 8
  // and the id's length at 12. A Status goes on with an 8-byte frequency and then the mode's
  // length, so a cut at idEnd + 8 + 4 + 2 leaves two of the three characters of "FT8". A QSO
  // Logged goes on with an 8-byte day, the 4-byte time at idEnd + 8 and the time zone kind at
  // idEnd + 12.
  const std::size_t idEnd = 4 + 4 + 4 + 4 + 6;
  struct Case {
    const char* name;
    std::string bytes;
    WsjtxRefusal refusal;
  } cases[] = {
      {"empty", "", WsjtxRefusal::BadMagic},
      {"wrong magic", replaced(status, 0, "\xad\xbc\xcb\xdb"), WsjtxRefusal::BadMagic},
      {"schema 1", replaced(status, 4, std::string("\0\0\0\x01", 4)), WsjtxRefusal::UnknownSchema},
      {"schema 4", replaced(status, 4, std::string("\0\0\0\x04", 4)), WsjtxRefusal::UnknownSchema},
      {"unknown type", replaced(status, 8, std::string("\0\0\0\x63", 4)),
       WsjtxRefusal::UnknownType},
      {"no type", status.substr(0, 10), WsjtxRefusal::Truncated},
      {"cut inside the frequency", status.substr(0, idEnd + 5), WsjtxRefusal::Truncated},
      {"cut before the mode", status.substr(0, idEnd + 8), WsjtxRefusal::Truncated},
      {"length past the end", status.substr(0, idEnd + 8 + 4 + 2), WsjtxRefusal::LongString},
      {"4 GB string", replaced(status, 12, "\xff\xff\xff\xfe"), WsjtxRefusal::LongString},
      {"day 0", replaced(qso, idEnd, std::string(8, '\0')), WsjtxRefusal::BadDateTime},
      {"time past midnight", replaced(qso, idEnd + 8, "\x05\x26\x5c\x00"),
       WsjtxRefusal::BadDateTime},
      {"named time zone", replaced(qso, idEnd + 12, "\x03"), WsjtxRefusal::BadDateTime},
  };
  for (const Case& c : cases) {
    const WsjtxDecoded d = DecodeWsjtx(Bytes(c.bytes));
    EXPECT_FALSE(d.message) << c.name;
    EXPECT_EQ(d.refusal, c.refusal) << c.name;
  }
}

TEST(WsjtxMessage, JulianDaysAreCalendarDates) {
  // 1 January 2000 is Julian day 2451545; an offset of +1 h is an hour earlier in UTC.
  WsjtxDateTime t{2451545, 30 * 60'000, 2, 3600};
  // 00:30 on 1 January at one hour ahead of UTC is 23:30 on 31 December 1999, so day, month and
  // year all have to roll back.
  const std::optional<CivilTime> c = ToCivil(t);
  ASSERT_TRUE(c);
  EXPECT_EQ(std::vector<int>({c->year, c->month, c->day, c->hour, c->minute}),
            std::vector<int>({1999, 12, 31, 23, 30}));
  EXPECT_EQ(FromCivil({2000, 1, 1, 0, 0, 0}).julianDay, 2451545);
  // A leap day: 24 years from 2000 are 8,766 days, and 29 February is 59 days further, which gives
  // 2451545 + 8825.
  EXPECT_EQ(FromCivil({2024, 2, 29, 0, 0, 0}).julianDay, 2460370);
}

}  // namespace
}  // namespace kelvo
