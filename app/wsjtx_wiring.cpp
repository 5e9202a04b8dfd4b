/*
 * Joins a session, which handles the messages, to a listener, which carries them. The constructor
 * makes the session if the setting names an endpoint; Idle later opens the listener, then on each
 * call hands over the datagrams and reports the contacts due.
 */
#include "app/wsjtx_wiring.h"

#include <chrono>

#include "app/spots_wiring.h"

namespace kelvo {

namespace {

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WsjtxWiring::WsjtxWiring(ProgramState& state, EventSource& input, const char* setting)
    : state_(state), input_(input), setting_(ParseWsjtxSetting(setting)) {
  if (!setting_.endpoint) return;
  session_ = std::make_unique<WsjtxSession>(
      WsjtxLogContext{state.log, state.summary, state.countries, state.bands, state.modes,
                      state.names, state.dxcc, LoadModeMappings(state.programDirectory)},
      state.spots, [] { return SteadySeconds(); },
      [this](std::string_view bytes, const WsjtxPeer& to) {
        // The session exists before the listener, so anything it sends until then is dropped.
        if (listener_) listener_->Send(bytes, to);
      });
}

// Clearing sends through the listener, so it must happen here, before the members are destroyed.
WsjtxWiring::~WsjtxWiring() {
  // The client would go on lighting callers up for a logbook that is gone.
  if (session_ && listener_) session_->ClearHighlights();
}

void WsjtxWiring::Idle(const std::function<void(const std::string&)>& note,
                       const std::function<void(std::int32_t)>& stored) {
  if (!setting_.error.empty() && !tried_) {
    tried_ = true;
    note(setting_.error + ": not listening for WSJT-X");
    return;
  }
  if (!session_) return;
  if (!listener_ && !tried_ && state_.log.LogIsOpen()) {
    // Set before the attempt, so a failed open is not repeated at every idle call.
    tried_ = true;
    WsjtxListener::Opened opened =
        WsjtxListener::Open(*setting_.endpoint, [this] { input_.Wake(); });
    if (!opened.listener) {
      note(opened.error);
      return;
    }
    listener_ = std::move(opened.listener);
  }
  if (!listener_) return;
  const std::int64_t now = SteadyMs();
  for (const WsjtxDatagram& d : listener_->Take()) session_->Take(d, now);
  for (const LoggedContact& c : session_->Poll(now)) {
    note(LoggedText(c, "\xC4"));
    // News is noted for each contact, but only a stored one has its number passed on.
    if (c.stored && stored) stored(c.number);
  }
}

void WsjtxWiring::LogbookChanged() {
  if (session_) session_->LogbookChanged();
}

}  // namespace kelvo
