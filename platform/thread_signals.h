// Worker threads leave the program's signals to the main thread: a thread
// started while a SignalsHeldBack lives inherits a mask that blocks
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH and SIGCONT, so their handlers
// (which end the program in order or redraw it) run on the main thread
// only, and a worker's system calls are not cut short by them.
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace kelvo {

class SignalsHeldBack {
 public:
  SignalsHeldBack();   // blocks them on the calling thread
  ~SignalsHeldBack();  // gives the calling thread its mask back
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

// A thread that runs `work` with the program's signals blocked.
template <typename Work>
std::thread StartWorkerThread(Work&& work) {
  SignalsHeldBack held;
  return std::thread(std::forward<Work>(work));
}

}  // namespace kelvo
