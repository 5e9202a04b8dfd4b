// The datagrams a WSJT-X listener receives from anyone on its port: each
// piece of the input is one datagram. A datagram is a message or refused
// with a reason; a message writes back as bytes that read as the same
// message; a CQ gives a call the logbook can hold; a QSO Logged gives an
// ADIF text that the reader takes.
#include <cstdint>
#include <variant>

#include "tests/fuzz/fuzz_support.h"
#include "wsjtx/wsjtx_contacts.h"
#include "wsjtx/wsjtx_decodes.h"
#include "wsjtx/wsjtx_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  ContactPairing pairing;
  std::int64_t now = 0;
  for (int i = 0; i < 16; ++i) {
    const std::vector<std::uint8_t> datagram = in.Next();
    if (datagram.empty() && i > 0) break;
    const WsjtxDecoded d = DecodeWsjtx(datagram);
    fuzz::Check(d.message.has_value() == (d.refusal == WsjtxRefusal::None));
    if (!d.message) continue;
    const std::string once = EncodeWsjtx(*d.message);
    const WsjtxDecoded again =
        DecodeWsjtx({reinterpret_cast<const std::uint8_t*>(once.data()), once.size()});
    fuzz::Check(again.message.has_value());
    fuzz::Check(EncodeWsjtx(*again.message) == once);
    if (const auto* dec = std::get_if<WsjtxDecode>(&d.message->body)) {
      if (const auto spot = SpotOfDecode(*dec, 14'074'000, "FT8")) {
        fuzz::Check(!spot->call.empty() && spot->call.size() <= 13);
        fuzz::Check(spot->hz >= 14'074'000);
      }
    } else if (const auto* q = std::get_if<WsjtxQsoLogged>(&d.message->body)) {
      pairing.QsoLogged(d.message->id, *q, now);
    } else if (const auto* a = std::get_if<WsjtxLoggedAdif>(&d.message->body)) {
      pairing.LoggedAdif(d.message->id, a->adif, now);
    }
    now += 100;
  }
  // Every contact comes out once its wait is over, and only once.
  std::size_t out = pairing.Ready(now + ContactPairing::kWaitMs).size();
  fuzz::Check(pairing.NextDueMs() == -1);
  fuzz::Check(out <= 16);
  fuzz::Check(pairing.Ready(now + 2 * ContactPairing::kWaitMs).empty());
  return 0;
}
