// The program's side of WSJT-X on the main thread: each datagram decoded
// (or refused and counted), the client's status kept as a rig would be,
// the CQ callers listed as spots, the contacts stored once each, and the
// needed callers lit up in the client's window with Highlight Callsign.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "rig/rig_feed.h"
#include "spots/spot_list.h"
#include "spots/spot_status.h"
#include "wsjtx/wsjtx_contacts.h"
#include "wsjtx/wsjtx_decodes.h"
#include "wsjtx/wsjtx_listener.h"
#include "wsjtx/wsjtx_message.h"

namespace kelvo {

// The client's last status as a rig: its dial frequency and mode
// ("14.074 FT8" in the rig view), not answering before the first status,
// after a Close and when the client has been silent for kSilentMs.
class WsjtxStatusFeed : public RigFeed {
 public:
  RigStatus Latest() const override;
  void Tune(const RigReading&) override {}  // the client tunes its own rig
  void Set(const RigStatus& status);

 private:
  mutable std::mutex mutex_;
  RigStatus status_;  // guarded by mutex_
};

// The colours a caller of each needed status is lit up in: the status's
// colour (as the spot window draws it) behind black text; invalid colours
// (which clear a highlight) for the others.
WsjtxHighlight HighlightFor(const std::string& call, SpotStatus status);

struct WsjtxCounts {
  std::uint64_t datagrams = 0;
  std::uint64_t refused = 0;                 // of the datagrams: not a message taken
  std::array<std::uint64_t, 7> byRefusal{};  // by WsjtxRefusal
  std::uint64_t contacts = 0;                // stored or kept pending
  std::uint64_t noContact = 0;               // a QSO Logged or Logged ADIF without a call
};

class WsjtxSession {
 public:
  static constexpr std::int64_t kSilentMs = 60'000;
  static constexpr std::int64_t kRefreshMs = 2'000;
  static constexpr std::size_t kMostHighlights = 500;
  // A caller who calls CQ again and again is listed again as a spot only
  // after this long (the list keeps 100 spots: cluster spots stay in it).
  static constexpr std::int64_t kRelistMs = 60'000;
  using Sender = std::function<void(std::string_view bytes, const WsjtxPeer& to)>;

  // `spots` takes the CQ callers, stamped with `spotSeconds()`; `send`
  // carries the highlights back to the client.
  WsjtxSession(const WsjtxLogContext& log, SpotList& spots,
               std::function<std::int64_t()> spotSeconds, Sender send);

  // One datagram that arrived at nowMs (a steady clock's milliseconds).
  void Take(const WsjtxDatagram& d, std::int64_t nowMs);
  // The contacts due by nowMs, each stored or kept pending, in order; the
  // highlights follow what they changed.
  std::vector<LoggedContact> Poll(std::int64_t nowMs);
  // When Poll has a contact to store next, -1 when none waits.
  std::int64_t NextDueMs() const { return pairing_.NextDueMs(); }
  // The logbook was closed, opened again or another one opened: every
  // highlight is worked out again (cleared where no longer needed).
  void LogbookChanged();
  // Takes every highlight back (the program ends: nothing keeps them true).
  void ClearHighlights();

  WsjtxStatusFeed& Feed() { return feed_; }
  const WsjtxCounts& Counts() const { return counts_; }
  // The calls lit up now, with their status.
  std::map<std::string, SpotStatus> Highlights() const;

 private:
  struct Lit {
    SpotLine spot;
    SpotStatus status = SpotStatus::Unknown;
    WsjtxPeer peer;
    std::string client;
    std::uint32_t schema = 2;
  };
  void TakeDecode(const WsjtxMessage& m, const WsjtxDecode& d, const WsjtxPeer& from,
                  std::int64_t nowMs);
  void Refresh();
  void Send(const Lit& lit, SpotStatus status);
  SpotContext Classifying() const;

  WsjtxLogContext log_;
  SpotList& spots_;
  std::function<std::int64_t()> spotSeconds_;
  Sender send_;
  WsjtxLogger logger_;
  ContactPairing pairing_;
  WsjtxStatusFeed feed_;
  WsjtxCounts counts_;
  std::uint64_t dialHz_ = 0;
  std::string statusMode_;
  std::int64_t lastHeardMs_ = -1;
  std::int64_t refreshedMs_ = 0;
  std::map<std::string, Lit> lit_;
  std::map<std::string, std::int64_t> listed_;  // call: when last listed; bounded
};

}  // namespace kelvo
