/*
 * Turns client datagrams into a rig status, listed spots, logged contacts and highlight replies.
 * Take decodes each datagram and routes it by type; decodes are read against the dial frequency
 * and mode of the last status, so they depend on one having come first. Logged contacts wait in
 * the pairing until Poll hands them to the logger. The map lit_ records what the client was last
 * told for each call, so a reply goes out only when a status changes. Poll must run regularly, as
 * silence is noticed only there.
 */
#include "wsjtx/wsjtx_session.h"

namespace kelvo {

namespace {

// The colours of the text attributes' sixteen, as the screen shows them.
WsjtxColor ColorOfAttribute(std::uint8_t colour) {
  static const std::uint8_t kRgb[16][3] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  // The mask keeps the index within 0 to 15: 0x1f picks entry 15, white.
  const std::uint8_t* c = kRgb[colour & 0x0f];
  return WsjtxColor::Rgb(c[0], c[1], c[2]);
}

}  // namespace

RigStatus WsjtxStatusFeed::Latest() const {
  // The copy is made under the lock, so a reader never gets half of one status and half of
  // another. The session's other state has no lock.
  std::lock_guard lock(mutex_);
  return status_;
}

void WsjtxStatusFeed::Set(const RigStatus& status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

WsjtxHighlight HighlightFor(const std::string& call, SpotStatus status) {
  WsjtxHighlight h;
  h.call = call;
  if (IsNeeded(status)) {
    // The attribute's low four bits, its text colour, become the background here.
    h.background = ColorOfAttribute(StatusAttr(status) & 0x0f);
    h.foreground = ColorOfAttribute(0);
  }
  return h;
}

WsjtxSession::WsjtxSession(const WsjtxLogContext& log, SpotList& spots,
                           std::function<std::int64_t()> spotSeconds, Sender send)
    : log_(log),
      spots_(spots),
      spotSeconds_(std::move(spotSeconds)),
      send_(std::move(send)),
      logger_(log) {}

SpotContext WsjtxSession::Classifying() const {
  return {log_.countries, log_.bands, log_.modes, log_.summary};
}

void WsjtxSession::Take(const WsjtxDatagram& d, std::int64_t nowMs) {
  ++counts_.datagrams;
  WsjtxDecoded decoded = DecodeWsjtx(d.bytes);
  if (!decoded.message) {
    ++counts_.refused;
    // The array's seven slots match refusals 0 to 6; another refusal needs a larger array.
    ++counts_.byRefusal[static_cast<std::size_t>(decoded.refusal)];
    return;
  }
  const WsjtxMessage& m = *decoded.message;
  // A client heard again after a Close or a long silence (started anew)
  // holds none of the highlights sent before: each is sent again as its
  // caller is heard.
  if (lastHeardMs_ < 0) lit_.clear();
  // Set before the branches below, because Close puts it back to -1.
  lastHeardMs_ = nowMs;
  if (const auto* s = std::get_if<WsjtxStatus>(&m.body)) {
    dialHz_ = s->dialHz;
    statusMode_ = s->mode;
    RigStatus status;
    status.answering = s->dialHz > 0;
    status.reading.frequencyHz = static_cast<std::int64_t>(s->dialHz);
    status.reading.mode = s->mode;
    feed_.Set(status);
  } else if (const auto* dec = std::get_if<WsjtxDecode>(&m.body)) {
    TakeDecode(m, *dec, d.from, nowMs);
  } else if (const auto* q = std::get_if<WsjtxQsoLogged>(&m.body)) {
    if (!pairing_.QsoLogged(m.id, *q, nowMs)) ++counts_.noContact;
  } else if (const auto* a = std::get_if<WsjtxLoggedAdif>(&m.body)) {
    if (!pairing_.LoggedAdif(m.id, a->adif, nowMs)) ++counts_.noContact;
  } else if (std::holds_alternative<WsjtxClose>(m.body)) {
    feed_.Set(RigStatus{});
    dialHz_ = 0;
    lastHeardMs_ = -1;
  }
  // Heartbeats only say the client is there; a Clear and a Highlight (our
  // own, looped back) change nothing here.
}

void WsjtxSession::TakeDecode(const WsjtxMessage& m, const WsjtxDecode& d, const WsjtxPeer& from,
                              std::int64_t nowMs) {
  std::optional<SpotLine> spot = SpotOfDecode(d, dialHz_, statusMode_);
  if (!spot) return;
  auto listed = listed_.find(spot->call);
  // A caller listed at 10,000 is listed again from 70,000 on. Highlighting below goes on either
  // way.
  if (listed == listed_.end() || nowMs - listed->second >= kRelistMs) {
    // Emptying the map bounds its memory; the cost is that some callers are listed again early.
    if (listed_.size() >= 4096) listed_.clear();
    listed_[spot->call] = nowMs;
    spots_.Add({*spot, spotSeconds_ ? spotSeconds_() : 0});
  }
  const ClassifiedSpot c = ClassifySpot(*spot, Classifying());
  auto it = lit_.find(spot->call);
  if (it == lit_.end()) {
    // The limit stops new entries only; calls already lit are still updated.
    if (!IsNeeded(c.status) || lit_.size() >= kMostHighlights) return;
    it = lit_.emplace(spot->call, Lit{}).first;
  }
  Lit& lit = it->second;
  // Updated even when the status is unchanged, so that a later Refresh classifies the newest spot
  // and replies to the newest address.
  lit.spot = *spot;
  lit.peer = from;
  lit.client = m.id;
  lit.schema = m.schema;
  if (c.status == lit.status) return;
  Send(lit, c.status);
  lit.status = c.status;
  // Erased only after Send has cleared the highlight; `lit` refers into this entry and is invalid
  // afterwards.
  if (!IsNeeded(c.status)) lit_.erase(it);
}

void WsjtxSession::Send(const Lit& lit, SpotStatus status) {
  if (!send_) return;
  WsjtxMessage reply;
  reply.schema = lit.schema;
  reply.id = lit.client;
  reply.body = HighlightFor(lit.spot.call, status);
  send_(EncodeWsjtx(reply), lit.peer);
}

void WsjtxSession::Refresh() {
  for (auto it = lit_.begin(); it != lit_.end();) {
    const ClassifiedSpot c = ClassifySpot(it->second.spot, Classifying());
    if (c.status != it->second.status) {
      Send(it->second, c.status);
      it->second.status = c.status;
    }
    it = IsNeeded(c.status) ? std::next(it) : lit_.erase(it);
  }
}

std::vector<LoggedContact> WsjtxSession::Poll(std::int64_t nowMs) {
  std::vector<LoggedContact> out;
  for (const WsjtxContact& contact : pairing_.Ready(nowMs)) {
    out.push_back(logger_.Log(contact));
    ++counts_.contacts;
  }
  // Without new contacts, a refresh at 5,000 is followed by the next at 7,000 or later.
  if (!out.empty() || nowMs - refreshedMs_ >= kRefreshMs) {
    // A contact stored here or typed in the program meanwhile.
    refreshedMs_ = nowMs;
    Refresh();
  }
  // Exactly 60,000 ms of silence is still tolerated. The -1 keeps this from repeating and makes
  // the next accepted message empty lit_.
  if (lastHeardMs_ >= 0 && nowMs - lastHeardMs_ > kSilentMs) {
    feed_.Set(RigStatus{});
    lastHeardMs_ = -1;
  }
  return out;
}

void WsjtxSession::LogbookChanged() {
  // The duplicate check follows the logbook by itself (another one, or a
  // shorter one, is read afresh); the highlights are worked out again.
  logger_.LetGoOfStore();
  Refresh();
}

void WsjtxSession::ClearHighlights() {
  // Unknown is not a needed status, so the reply carries invalid colours.
  for (const auto& [call, lit] : lit_) Send(lit, SpotStatus::Unknown);
  lit_.clear();
}

std::map<std::string, SpotStatus> WsjtxSession::Highlights() const {
  std::map<std::string, SpotStatus> out;
  for (const auto& [call, lit] : lit_) out[call] = lit.status;
  return out;
}

}  // namespace kelvo
