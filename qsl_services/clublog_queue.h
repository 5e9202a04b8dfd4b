// Club Log in real time: each contact saved in the program is queued in a
// file beside the logbook (LOG.CLQ, one contact number a line, synced) and
// sent by a thread of its own, so nothing the operator does waits on the
// network. A contact that could not be sent (no network, a server error, no
// login in ~/.netrc) stays queued, on disk, and is tried again after a
// pause, at the next contact saved, and when the program next opens the
// logbook; one Club Log answered (taken or rejected) leaves the queue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adif/dxcc_numbers.h"
#include "lists/country_list.h"
#include "qsl_services/uploads.h"
#include "setup/band_mode_tables.h"

namespace kelvo {

class ClubLogQueue {
 public:
  // What the sender works with: copies, so the program may change its own
  // tables meanwhile.
  struct Setup {
    std::string logPath;
    BandTable bands;
    CountryList countries;
    DxccNumbers dxcc;
    std::string ownCall;
    ClubLogOptions options;          // url, key, call and limits
    std::chrono::seconds retry{60};  // the pause after a failed try
  };

  // Starts the sender; what an earlier run left queued goes first.
  explicit ClubLogQueue(Setup setup);
  ~ClubLogQueue();  // gives up a transfer under way and stops the sender
  ClubLogQueue(const ClubLogQueue&) = delete;
  ClubLogQueue& operator=(const ClubLogQueue&) = delete;

  static std::string PathFor(const std::string& logPath);
  const std::string& LogPath() const { return setup_.logPath; }

  // Queues contact n (on disk before it returns) and wakes the sender.
  // False when the queue file cannot be written.
  bool Enqueue(std::int32_t contact);

  // The contacts queued now, as the file holds them.
  std::vector<std::int32_t> Queued() const;
  // Waits until the queue is empty; false at the timeout.
  bool WaitUntilEmpty(std::chrono::milliseconds timeout) const;
  // Why the last try sent nothing or not all, empty after one that did.
  std::string LastProblem() const;

 private:
  void Run();
  void TryOnce();
  std::vector<std::int32_t> ReadQueue() const;  // mutex_ held

  Setup setup_;
  std::string path_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stop_ = false;
  bool woken_ = false;
  std::atomic<bool> cancel_{false};
  std::string problem_;
  std::thread thread_;
};

}  // namespace kelvo
