// The UDP messages of WSJT-X and the programs that speak its protocol
// (JTDX, MSHV, JS8Call): Qt's QDataStream, big-endian. Every message is the
// magic number, a schema, a type and the client's id, then the fields of
// its type. Decoding is a pure function of the datagram's bytes: anything
// that is not a whole message of a known type and schema is refused with
// its reason and never half taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kelvo {

inline constexpr std::uint32_t kWsjtxMagic = 0xadbccbda;
// Schema 2 is Qt 5.2's stream format, 3 Qt 5.4's; the fields read here are
// written alike in both. Schema 1 was never usable.
inline constexpr std::uint32_t kWsjtxLowestSchema = 2;
inline constexpr std::uint32_t kWsjtxHighestSchema = 3;

enum class WsjtxType : std::uint32_t {
  Heartbeat = 0,
  Status = 1,
  Decode = 2,
  Clear = 3,
  QsoLogged = 5,
  Close = 6,
  LoggedAdif = 12,
  HighlightCallsign = 13,
};

// QDateTime: a Julian day, milliseconds since midnight and the kind of
// time (0 local, 1 UTC, 2 an offset from UTC in seconds).
struct WsjtxDateTime {
  std::int64_t julianDay = 0;
  std::uint32_t msecs = 0;
  std::uint8_t zone = 1;
  std::int32_t offsetSeconds = 0;  // zone 2 only
  bool operator==(const WsjtxDateTime&) const = default;
};

// A calendar date and UTC time of day, for the ADIF fields.
struct CivilTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The date and time (an offset applied), nullopt for a day outside
// 1900..2199 or a time of day past midnight.
std::optional<CivilTime> ToCivil(const WsjtxDateTime& t);
WsjtxDateTime FromCivil(const CivilTime& t);

// QColor as QDataStream writes it: its model (0 invalid, 1 RGB), then alpha,
// red, green, blue and a pad as 16-bit values (an 8-bit value v as v*0x101).
struct WsjtxColor {
  std::uint8_t model = 0;
  std::uint16_t alpha = 0, red = 0, green = 0, blue = 0;
  static WsjtxColor Invalid() { return {}; }
  static WsjtxColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {1, 0xffff, static_cast<std::uint16_t>(r * 0x101), static_cast<std::uint16_t>(g * 0x101),
            static_cast<std::uint16_t>(b * 0x101)};
  }
  bool operator==(const WsjtxColor&) const = default;
};

struct WsjtxHeartbeat {
  std::uint32_t maxSchema = 3;
  std::string version, revision;
  bool operator==(const WsjtxHeartbeat&) const = default;
};

struct WsjtxStatus {
  std::uint64_t dialHz = 0;
  std::string mode, dxCall, report, txMode;
  bool txEnabled = false, transmitting = false, decoding = false;
  std::uint32_t rxDf = 0, txDf = 0;
  std::string deCall, deGrid, dxGrid;
  bool txWatchdog = false;
  std::string subMode;
  bool fastMode = false;
  std::uint8_t specialOperation = 0;
  std::uint32_t frequencyTolerance = 0, trPeriod = 0;
  std::string configurationName;
  bool operator==(const WsjtxStatus&) const = default;
};

struct WsjtxDecode {
  bool isNew = true;
  std::uint32_t timeMs = 0;  // QTime: milliseconds since midnight
  std::int32_t snr = 0;
  double deltaTime = 0;
  std::uint32_t deltaHz = 0;  // the audio offset
  std::string mode;           // WSJT-X's one-character symbol ("~" FT8, "+" FT4 ...)
  std::string message;
  bool lowConfidence = false, offAir = false;
  bool operator==(const WsjtxDecode&) const = default;
};

struct WsjtxClear {
  bool operator==(const WsjtxClear&) const = default;
};

struct WsjtxQsoLogged {
  WsjtxDateTime timeOff;
  std::string dxCall, dxGrid;
  std::uint64_t txHz = 0;
  std::string mode, reportSent, reportReceived, txPower, comments, name;
  WsjtxDateTime timeOn;
  std::string operatorCall, myCall, myGrid, exchangeSent, exchangeReceived, propagationMode;
  bool operator==(const WsjtxQsoLogged&) const = default;
};

struct WsjtxClose {
  bool operator==(const WsjtxClose&) const = default;
};

struct WsjtxLoggedAdif {
  std::string adif;  // a whole one-record ADIF file
  bool operator==(const WsjtxLoggedAdif&) const = default;
};

struct WsjtxHighlight {
  std::string call;
  WsjtxColor background, foreground;
  bool lastOnly = false;
  bool operator==(const WsjtxHighlight&) const = default;
};

using WsjtxBody = std::variant<WsjtxHeartbeat, WsjtxStatus, WsjtxDecode, WsjtxClear, WsjtxQsoLogged,
                               WsjtxClose, WsjtxLoggedAdif, WsjtxHighlight>;

struct WsjtxMessage {
  std::uint32_t schema = 2;
  std::string id;  // the client's name ("WSJT-X"); replies carry it
  WsjtxBody body;
  bool operator==(const WsjtxMessage&) const = default;
};

// Why a datagram was refused.
enum class WsjtxRefusal {
  None,
  BadMagic,
  UnknownSchema,
  UnknownType,
  Truncated,    // the bytes end inside a field, or before a field every sender writes
  LongString,   // a string's byte count runs past the end of the datagram
  BadDateTime,  // a day outside 1900..2199, a time past midnight, an unknown kind of time
};
std::string_view RefusalText(WsjtxRefusal refusal);

struct WsjtxDecoded {
  std::optional<WsjtxMessage> message;
  WsjtxRefusal refusal = WsjtxRefusal::None;
};

// The message a datagram holds. Fields that later versions added may be
// missing at the end (their defaults stand); a field cut in the middle is
// refused. Bytes after the last known field are ignored (newer senders).
WsjtxDecoded DecodeWsjtx(std::span<const std::uint8_t> datagram);

// The datagram of a message, as a sender of `message.schema` writes it.
std::string EncodeWsjtx(const WsjtxMessage& message);

}  // namespace kelvo
