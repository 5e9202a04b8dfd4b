// libFuzzer entry: the first byte picks where the input is cut into chunks
// and whether the escape delay passes between them.
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  unsigned pattern = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  kelvo::KeyDecoder decoder;
  std::vector<kelvo::InputEvent> events;
  std::size_t chunk = 1 + (pattern & 7);
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    decoder.Feed(bytes.substr(at, chunk), events);
    if (pattern & 0x80) decoder.TimeoutElapsed(events);
  }
  decoder.TimeoutElapsed(events);
  if (decoder.HasPending() || events.size() > bytes.size()) std::abort();
  for (const auto& e : events) {
    if (e.kind == kelvo::InputEvent::Kind::Key &&
        (e.key.code == kelvo::KeyCode::None || e.key.code > kelvo::KeyCode::F12)) {
      std::abort();
    }
    if (e.kind == kelvo::InputEvent::Kind::Mouse && (e.mouse.x < 0 || e.mouse.y < 0)) std::abort();
  }
  return 0;
}
