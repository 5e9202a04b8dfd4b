/*
 * Blocks six signals on the calling thread and later restores its saved mask, so both steps belong
 * on one thread.
 */
#include "platform/thread_signals.h"

#include <pthread.h>

namespace kelvo {

SignalsHeldBack::SignalsHeldBack() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGCONT}) sigaddset(&blocked, sig);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

SignalsHeldBack::~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kelvo
