// WSJT-X as the application runs it: the session over the listener,
// opened once the first logbook is open, fed at every idle moment; its
// news goes to row 24.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/program_state.h"
#include "platform/input.h"
#include "wsjtx/wsjtx_listener.h"
#include "wsjtx/wsjtx_session.h"

namespace kelvo {

class WsjtxWiring {
 public:
  // `setting` is KELVO_WSJTX's value (null when unset).
  WsjtxWiring(ProgramState& state, EventSource& input, const char* setting);
  ~WsjtxWiring();

  bool Enabled() const { return session_ != nullptr; }
  // The client's status as a rig; null when not enabled.
  RigFeed* StatusFeed() { return session_ ? &session_->Feed() : nullptr; }
  // Takes what arrived and stores the contacts due; each line of news goes
  // to `note`, the number of each contact stored to `stored`. The listener
  // is opened at the first call with a logbook open; one that cannot be
  // opened is told once.
  void Idle(const std::function<void(const std::string&)>& note,
            const std::function<void(std::int32_t)>& stored = {});
  // The logbook was opened, closed or another one chosen.
  void LogbookChanged();
  WsjtxSession* Session() { return session_.get(); }
  WsjtxListener* Listener() { return listener_.get(); }

 private:
  ProgramState& state_;
  EventSource& input_;
  WsjtxSetting setting_;
  std::unique_ptr<WsjtxSession> session_;
  std::unique_ptr<WsjtxListener> listener_;  // after the session: it ends first
  bool tried_ = false;
};

// A rig feed that shows another's status (the client's, for the rig view
// and the record edit dialog when no rig is configured).
class ForwardedRigFeed : public RigFeed {
 public:
  explicit ForwardedRigFeed(RigFeed& to) : to_(to) {}
  RigStatus Latest() const override { return to_.Latest(); }
  void Tune(const RigReading& target) override { to_.Tune(target); }

 private:
  RigFeed& to_;
};

}  // namespace kelvo
