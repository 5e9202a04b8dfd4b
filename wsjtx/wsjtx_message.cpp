/*
 * Translates between WSJT-X datagrams and message structs, and between the protocol's Julian day
 * times and civil ones. DecodeWsjtx checks magic, schema and type, picks the matching body and
 * fills it through a Reader whose first failure sticks, so the field readers need no checks of
 * their own. EncodeWsjtx goes the other way with a Writer and two visitors. Fields carry no tags
 * on the wire: the order of the calls is the format, and the Read functions and BodyWriter must
 * keep the same order.
 */
#include "wsjtx/wsjtx_message.h"

#include <bit>
#include <cstring>
#include <limits>

namespace kelvo {

namespace {

// The length that marks a null string, as opposed to 0 for an empty one.
constexpr std::uint32_t kNullString = 0xffffffff;
constexpr std::uint32_t kMsecsPerDay = 86'400'000;

// Days from the civil date, the Julian day number of that date (noon).
std::int64_t JulianDayOf(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12;
  const std::int64_t yy = y + 4800 - a;
  const std::int64_t mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Dates are accepted from the first day of 1900 up to, but not including, the first day of 2200.
const std::int64_t kFirstDay = JulianDayOf(1900, 1, 1);
const std::int64_t kPastLastDay = JulianDayOf(2200, 1, 1);

// Reads big-endian fields; once a read fails every later one fails too,
// and `refusal` says why.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  bool Failed() const { return refusal_ != WsjtxRefusal::None; }
  WsjtxRefusal Refusal() const { return refusal_; }
  // Keeps the first reason; a later one would only be a consequence of it.
  void Refuse(WsjtxRefusal why) {
    if (!Failed()) refusal_ = why;
  }

  template <class T>
  bool Unsigned(T& out) {
    if (Failed()) return false;
    // at_ never passes the size, so the subtraction cannot wrap; adding sizeof(T) to at_ is
    // avoided.
    if (bytes_.size() - at_ < sizeof(T)) {
      Refuse(WsjtxRefusal::Truncated);
      return false;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | bytes_[at_++];
    out = static_cast<T>(v);
    return true;
  }
  bool Bool(bool& out) {
    std::uint8_t b = 0;
    if (!Unsigned(b)) return false;
    out = b != 0;
    return true;
  }
  bool Int32(std::int32_t& out) {
    std::uint32_t v = 0;
    if (!Unsigned(v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  bool Double(double& out) {
    std::uint64_t v = 0;
    if (!Unsigned(v)) return false;
    out = std::bit_cast<double>(v);
    return true;
  }
  bool Utf8(std::string& out) {
    std::uint32_t n = 0;
    if (!Unsigned(n)) return false;
    // A null string is read as an empty one; the difference is not kept.
    if (n == kNullString) {
      out.clear();
      return true;
    }
    // The length is compared with the bytes that are left before anything is allocated, so a huge
    // one is refused without claiming memory.
    if (n > bytes_.size() - at_) {
      Refuse(WsjtxRefusal::LongString);
      return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return true;
  }
  bool DateTime(WsjtxDateTime& out) {
    std::uint64_t day = 0;
    if (!Unsigned(day) || !Unsigned(out.msecs) || !Unsigned(out.zone)) return false;
    out.julianDay = static_cast<std::int64_t>(day);
    // The offset is on the wire only for zone 2. Reading it for another zone would eat the bytes
    // of the next field.
    if (out.zone == 2 && !Int32(out.offsetSeconds)) return false;
    // A named time zone (3) carries a serialised zone this reader does not
    // take; local time (0) is the sender's, which is taken as UTC.
    if (out.julianDay < kFirstDay || out.julianDay >= kPastLastDay || out.msecs >= kMsecsPerDay ||
        out.zone > 2 || out.offsetSeconds < -86'400 || out.offsetSeconds > 86'400) {
      Refuse(WsjtxRefusal::BadDateTime);
      return false;
    }
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  WsjtxRefusal refusal_ = WsjtxRefusal::None;
};

// Reads the optional fields of a message one after another: a message may
// end before any of them (an older sender), but not inside one.
class Optional {
 public:
  explicit Optional(Reader& in) : in_(in) {}
  template <class F>
  Optional& Then(F read) {
    // The end is tested only between fields. With no bytes left the rest keep their defaults; with
    // 2 bytes left of a 4-byte number the read fails as Truncated.
    if (!ended_ && !in_.Failed()) {
      if (in_.AtEnd())
        ended_ = true;
      else
        read(in_);
    }
    return *this;
  }

 private:
  Reader& in_;
  bool ended_ = false;
};

// The schema number is required; the version and revision may be absent.
void ReadHeartbeat(Reader& in, WsjtxHeartbeat& m) {
  in.Unsigned(m.maxSchema);
  Optional(in).Then([&](Reader& r) { r.Utf8(m.version); }).Then([&](Reader& r) {
    r.Utf8(m.revision);
  });
}

// Only the dial frequency and mode are required. The order of the chain is the wire order, so a
// new field belongs at its end, here and in BodyWriter.
void ReadStatus(Reader& in, WsjtxStatus& m) {
  in.Unsigned(m.dialHz);
  in.Utf8(m.mode);
  Optional(in)
      .Then([&](Reader& r) { r.Utf8(m.dxCall); })
      .Then([&](Reader& r) { r.Utf8(m.report); })
      .Then([&](Reader& r) { r.Utf8(m.txMode); })
      .Then([&](Reader& r) { r.Bool(m.txEnabled); })
      .Then([&](Reader& r) { r.Bool(m.transmitting); })
      .Then([&](Reader& r) { r.Bool(m.decoding); })
      .Then([&](Reader& r) { r.Unsigned(m.rxDf); })
      .Then([&](Reader& r) { r.Unsigned(m.txDf); })
      .Then([&](Reader& r) { r.Utf8(m.deCall); })
      .Then([&](Reader& r) { r.Utf8(m.deGrid); })
      .Then([&](Reader& r) { r.Utf8(m.dxGrid); })
      .Then([&](Reader& r) { r.Bool(m.txWatchdog); })
      .Then([&](Reader& r) { r.Utf8(m.subMode); })
      .Then([&](Reader& r) { r.Bool(m.fastMode); })
      .Then([&](Reader& r) { r.Unsigned(m.specialOperation); })
      .Then([&](Reader& r) { r.Unsigned(m.frequencyTolerance); })
      .Then([&](Reader& r) { r.Unsigned(m.trPeriod); })
      .Then([&](Reader& r) { r.Utf8(m.configurationName); });
}

void ReadDecode(Reader& in, WsjtxDecode& m) {
  in.Bool(m.isNew);
  in.Unsigned(m.timeMs);
  in.Int32(m.snr);
  in.Double(m.deltaTime);
  in.Unsigned(m.deltaHz);
  in.Utf8(m.mode);
  in.Utf8(m.message);
  // A null time (0xffffffff) is kept as such: a decode's time is only shown.
  Optional(in).Then([&](Reader& r) { r.Bool(m.lowConfidence); }).Then([&](Reader& r) {
    r.Bool(m.offAir);
  });
}

void ReadQsoLogged(Reader& in, WsjtxQsoLogged& m) {
  in.DateTime(m.timeOff);
  in.Utf8(m.dxCall);
  in.Utf8(m.dxGrid);
  in.Unsigned(m.txHz);
  in.Utf8(m.mode);
  // Stays false both when the message ends before the start time and when reading it fails; the
  // test of in.Failed() below tells the two apart.
  bool timeOnRead = false;
  Optional(in)
      .Then([&](Reader& r) { r.Utf8(m.reportSent); })
      .Then([&](Reader& r) { r.Utf8(m.reportReceived); })
      .Then([&](Reader& r) { r.Utf8(m.txPower); })
      .Then([&](Reader& r) { r.Utf8(m.comments); })
      .Then([&](Reader& r) { r.Utf8(m.name); })
      .Then([&](Reader& r) { timeOnRead = r.DateTime(m.timeOn); })
      .Then([&](Reader& r) { r.Utf8(m.operatorCall); })
      .Then([&](Reader& r) { r.Utf8(m.myCall); })
      .Then([&](Reader& r) { r.Utf8(m.myGrid); })
      .Then([&](Reader& r) { r.Utf8(m.exchangeSent); })
      .Then([&](Reader& r) { r.Utf8(m.exchangeReceived); })
      .Then([&](Reader& r) { r.Utf8(m.propagationMode); });
  // The oldest senders have no start time: the contact started as it ended.
  if (!timeOnRead && !in.Failed()) m.timeOn = m.timeOff;
}

// Every field is required here, as no Optional is used.
void ReadHighlight(Reader& in, WsjtxHighlight& m) {
  auto color = [&](WsjtxColor& c) {
    // Each colour ends in 16 unused bits, which must be read to reach the next field.
    std::uint16_t pad = 0;
    in.Unsigned(c.model);
    in.Unsigned(c.alpha);
    in.Unsigned(c.red);
    in.Unsigned(c.green);
    in.Unsigned(c.blue);
    in.Unsigned(pad);
  };
  in.Utf8(m.call);
  color(m.background);
  color(m.foreground);
  in.Bool(m.lastOnly);
}

// Big-endian fields into a string.
class Writer {
 public:
  template <class T>
  void Unsigned(T v) {
    // The most significant byte goes first: for a 32-bit value the shifts are 24, 16, 8 and 0. As
    // in Reader, the argument's type sets the width.
    for (int shift = 8 * (static_cast<int>(sizeof(T)) - 1); shift >= 0; shift -= 8)
      out_ += static_cast<char>((static_cast<std::uint64_t>(v) >> shift) & 0xff);
  }
  void Bool(bool b) { Unsigned<std::uint8_t>(b ? 1 : 0); }
  void Int32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v)); }
  void Double(double v) { Unsigned(std::bit_cast<std::uint64_t>(v)); }
  // An empty string is written with length 0, not as the null marker, so a null string that was
  // decoded does not come back as null.
  void Utf8(std::string_view s) {
    Unsigned(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void DateTime(const WsjtxDateTime& t) {
    Unsigned(static_cast<std::uint64_t>(t.julianDay));
    Unsigned(t.msecs);
    Unsigned(t.zone);
    // The counterpart of Reader::DateTime: the offset follows only for zone 2.
    if (t.zone == 2) Int32(t.offsetSeconds);
  }
  void Color(const WsjtxColor& c) {
    Unsigned(c.model);
    Unsigned(c.alpha);
    Unsigned(c.red);
    Unsigned(c.green);
    Unsigned(c.blue);
    Unsigned<std::uint16_t>(0);
  }
  // Moves the text out, so the writer is finished after this call.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Writes one body, chosen by std::visit from its type. Optional fields are always written, so a
// message decoded from an older sender comes out longer, with defaults for what it lacked.
struct BodyWriter {
  Writer& w;
  void operator()(const WsjtxHeartbeat& m) {
    w.Unsigned(m.maxSchema);
    w.Utf8(m.version);
    w.Utf8(m.revision);
  }
  void operator()(const WsjtxStatus& m) {
    w.Unsigned(m.dialHz);
    w.Utf8(m.mode);
    w.Utf8(m.dxCall);
    w.Utf8(m.report);
    w.Utf8(m.txMode);
    w.Bool(m.txEnabled);
    w.Bool(m.transmitting);
    w.Bool(m.decoding);
    w.Unsigned(m.rxDf);
    w.Unsigned(m.txDf);
    w.Utf8(m.deCall);
    w.Utf8(m.deGrid);
    w.Utf8(m.dxGrid);
    w.Bool(m.txWatchdog);
    w.Utf8(m.subMode);
    w.Bool(m.fastMode);
    w.Unsigned(m.specialOperation);
    w.Unsigned(m.frequencyTolerance);
    w.Unsigned(m.trPeriod);
    w.Utf8(m.configurationName);
  }
  void operator()(const WsjtxDecode& m) {
    w.Bool(m.isNew);
    w.Unsigned(m.timeMs);
    w.Int32(m.snr);
    w.Double(m.deltaTime);
    w.Unsigned(m.deltaHz);
    w.Utf8(m.mode);
    w.Utf8(m.message);
    w.Bool(m.lowConfidence);
    w.Bool(m.offAir);
  }
  void operator()(const WsjtxClear&) {}
  void operator()(const WsjtxQsoLogged& m) {
    w.DateTime(m.timeOff);
    w.Utf8(m.dxCall);
    w.Utf8(m.dxGrid);
    w.Unsigned(m.txHz);
    w.Utf8(m.mode);
    w.Utf8(m.reportSent);
    w.Utf8(m.reportReceived);
    w.Utf8(m.txPower);
    w.Utf8(m.comments);
    w.Utf8(m.name);
    w.DateTime(m.timeOn);
    w.Utf8(m.operatorCall);
    w.Utf8(m.myCall);
    w.Utf8(m.myGrid);
    w.Utf8(m.exchangeSent);
    w.Utf8(m.exchangeReceived);
    w.Utf8(m.propagationMode);
  }
  void operator()(const WsjtxClose&) {}
  void operator()(const WsjtxLoggedAdif& m) { w.Utf8(m.adif); }
  void operator()(const WsjtxHighlight& m) {
    w.Utf8(m.call);
    w.Color(m.background);
    w.Color(m.foreground);
    w.Bool(m.lastOnly);
  }
};

// The type number for each body. It must agree with the switch in DecodeWsjtx, or an encoded
// message would be read back as another kind.
struct TypeOf {
  WsjtxType operator()(const WsjtxHeartbeat&) { return WsjtxType::Heartbeat; }
  WsjtxType operator()(const WsjtxStatus&) { return WsjtxType::Status; }
  WsjtxType operator()(const WsjtxDecode&) { return WsjtxType::Decode; }
  WsjtxType operator()(const WsjtxClear&) { return WsjtxType::Clear; }
  WsjtxType operator()(const WsjtxQsoLogged&) { return WsjtxType::QsoLogged; }
  WsjtxType operator()(const WsjtxClose&) { return WsjtxType::Close; }
  WsjtxType operator()(const WsjtxLoggedAdif&) { return WsjtxType::LoggedAdif; }
  WsjtxType operator()(const WsjtxHighlight&) { return WsjtxType::HighlightCallsign; }
};

}  // namespace

// Gives the time in UTC, dropping the milliseconds. The range is tested again because the struct
// need not come from Reader; nullopt when the day or the time of day is outside it.
std::optional<CivilTime> ToCivil(const WsjtxDateTime& t) {
  if (t.julianDay < kFirstDay || t.julianDay >= kPastLastDay || t.msecs >= kMsecsPerDay)
    return std::nullopt;
  std::int64_t day = t.julianDay;
  std::int64_t secs = t.msecs / 1000;
  // The offset is what local time is ahead of UTC, so it is subtracted: 01:00 at +7200 gives -3600
  // seconds, which becomes 23:00 of the day before. Zones other than 2 are taken as UTC.
  if (t.zone == 2) secs -= t.offsetSeconds;
  while (secs < 0) {
    secs += 86'400;
    --day;
  }
  while (secs >= 86'400) {
    secs -= 86'400;
    ++day;
  }
  // The civil date of a Julian day number (Richards' algorithm).
  const std::int64_t f = day + 1401 + (((4 * day + 274277) / 146097) * 3) / 4 - 38;
  const std::int64_t e = 4 * f + 3;
  const std::int64_t g = (e % 1461) / 4;
  const std::int64_t h = 5 * g + 2;
  CivilTime c;
  c.day = static_cast<int>((h % 153) / 5 + 1);
  c.month = static_cast<int>((h / 153 + 2) % 12 + 1);
  // Needs c.month, so the month has to be worked out first.
  c.year = static_cast<int>(e / 1461 - 4716 + (14 - c.month) / 12);
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

// The reverse of ToCivil, marked as UTC (zone 1). 12:34:56 gives 45,296,000 ms. The civil fields
// are not checked.
WsjtxDateTime FromCivil(const CivilTime& t) {
  WsjtxDateTime d;
  d.julianDay = JulianDayOf(t.year, t.month, t.day);
  d.msecs = static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000);
  d.zone = 1;
  return d;
}

std::string_view RefusalText(WsjtxRefusal refusal) {
  switch (refusal) {
    case WsjtxRefusal::None:
      return "";
    case WsjtxRefusal::BadMagic:
      return "not a WSJT-X message";
    case WsjtxRefusal::UnknownSchema:
      return "unknown schema";
    case WsjtxRefusal::UnknownType:
      return "unknown message type";
    case WsjtxRefusal::Truncated:
      return "cut short";
    case WsjtxRefusal::LongString:
      return "a text longer than the message";
    case WsjtxRefusal::BadDateTime:
      return "an impossible date or time";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

WsjtxDecoded DecodeWsjtx(std::span<const std::uint8_t> datagram) {
  WsjtxDecoded out;
  Reader in(datagram);
  std::uint32_t magic = 0, schema = 0, type = 0;
  // A datagram too short for the magic number is reported as BadMagic, not as Truncated: nothing
  // shows that it comes from WSJT-X.
  if (!in.Unsigned(magic) || magic != kWsjtxMagic) {
    out.refusal = WsjtxRefusal::BadMagic;
    return out;
  }
  if (!in.Unsigned(schema) || schema < kWsjtxLowestSchema || schema > kWsjtxHighestSchema) {
    out.refusal = WsjtxRefusal::UnknownSchema;
    return out;
  }
  WsjtxMessage m;
  m.schema = schema;
  if (!in.Unsigned(type)) {
    out.refusal = in.Refusal();
    return out;
  }
  // Only picks the empty body; the visit below fills it. A new message type needs a case here, a
  // branch in the visit and an overload in both BodyWriter and TypeOf.
  switch (static_cast<WsjtxType>(type)) {
    case WsjtxType::Heartbeat:
      m.body = WsjtxHeartbeat{};
      break;
    case WsjtxType::Status:
      m.body = WsjtxStatus{};
      break;
    case WsjtxType::Decode:
      m.body = WsjtxDecode{};
      break;
    case WsjtxType::Clear:
      m.body = WsjtxClear{};
      break;
    case WsjtxType::QsoLogged:
      m.body = WsjtxQsoLogged{};
      break;
    case WsjtxType::Close:
      m.body = WsjtxClose{};
      break;
    case WsjtxType::LoggedAdif:
      m.body = WsjtxLoggedAdif{};
      break;
    case WsjtxType::HighlightCallsign:
      m.body = WsjtxHighlight{};
      break;
    default:
      out.refusal = WsjtxRefusal::UnknownType;
      return out;
  }
  // The sender's id stands before the body in every type. A failure here needs no test of its own,
  // as the reads after it then do nothing.
  in.Utf8(m.id);
  // Clear and Close match no branch, as they have no fields.
  std::visit(
      [&](auto& body) {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, WsjtxHeartbeat>) ReadHeartbeat(in, body);
        if constexpr (std::is_same_v<T, WsjtxStatus>) ReadStatus(in, body);
        if constexpr (std::is_same_v<T, WsjtxDecode>) ReadDecode(in, body);
        if constexpr (std::is_same_v<T, WsjtxQsoLogged>) ReadQsoLogged(in, body);
        if constexpr (std::is_same_v<T, WsjtxLoggedAdif>) in.Utf8(body.adif);
        if constexpr (std::is_same_v<T, WsjtxHighlight>) ReadHighlight(in, body);
      },
      m.body);
  // Bytes left over after the last known field are no failure, so a message with further fields at
  // its end is still accepted.
  if (in.Failed()) {
    out.refusal = in.Refusal();
    return out;
  }
  // Set only once everything has been read, so a refused datagram carries a reason and no
  // half-filled message.
  out.message = std::move(m);
  return out;
}

// The schema is written as the message gives it, but the layout does not depend on it. An
// unsupported number is not refused here, though DecodeWsjtx would refuse it.
std::string EncodeWsjtx(const WsjtxMessage& message) {
  Writer w;
  w.Unsigned(kWsjtxMagic);
  w.Unsigned(message.schema);
  w.Unsigned(static_cast<std::uint32_t>(std::visit(TypeOf{}, message.body)));
  w.Utf8(message.id);
  std::visit(BodyWriter{w}, message.body);
  return w.Take();
}

}  // namespace kelvo
