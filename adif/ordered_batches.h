// Work on a stream in batches by several threads, taken back in the order
// the batches were filled: one thread fills batches from the input (`fill`,
// which reads serially), a few work on them (`work`, any batch on any
// worker), and the caller takes each worked batch in its turn with Next and
// gives it back with Done. A fixed number of batches circulates, so the
// memory is the same for an input of any size. With no worker threads the
// caller's own thread fills and works each batch inside Next.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvo {

template <typename Batch>
class OrderedBatches {
 public:
  // Fills an emptied batch; false when the input is at its end (the batch
  // is then still taken when it holds anything, as `Empty` tells).
  using Fill = std::function<bool(Batch&)>;
  // Works on a filled batch, on worker `worker` (0 up to workers - 1; 0 on
  // the caller's thread when there are none).
  using Work = std::function<void(Batch&, int worker)>;
  using Empty = std::function<bool(const Batch&)>;

  // `workers` threads besides the one filling (0: everything on the
  // caller's thread), `inFlight` batches at most between filling and Done.
  OrderedBatches(int workers, std::size_t inFlight, Fill fill, Work work, Empty empty)
      : fill_(std::move(fill)), work_(std::move(work)), empty_(std::move(empty)) {
    batches_.resize(workers > 0 ? std::max<std::size_t>(inFlight, 2) : 1);
    for (Batch& b : batches_) free_.push_back(&b);
    if (workers <= 0) return;
    filler_ = std::thread([this] { FillLoop(); });
    for (int w = 0; w < workers; ++w) workers_.emplace_back([this, w] { WorkLoop(w); });
  }
  ~OrderedBatches() { Stop(); }
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;

  // The next batch in the order of filling, worked on; nullptr at the end
  // of the input (or after Stop).
  Batch* Next() {
    if (workers_.empty()) {
      if (ended_ || stopped_) return nullptr;
      Batch& b = batches_.front();
      ended_ = !fill_(b);
      if (ended_ && empty_(b)) return nullptr;
      work_(b, 0);
      return &b;
    }
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] {
      return stopped_ || (!done_.empty() && done_.front().second != nullptr) ||
             (ended_ && taken_ == filled_);
    });
    if (stopped_ || taken_ == filled_) return nullptr;
    Batch* b = done_.front().second;
    done_.pop_front();
    ++taken_;
    return b;
  }
  // Gives back a batch Next returned.
  void Done(Batch* b) {
    if (workers_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      free_.push_back(b);
    }
    free_cv_.notify_one();
  }
  // Ends the filling and the work (what is being worked on is finished
  // first) and waits for the threads; Next then returns nullptr. Also once
  // the input is at its end, so that the filler's state may be read.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    free_cv_.notify_all();
    todo_cv_.notify_all();
    ready_.notify_all();
    if (filler_.joinable()) filler_.join();
    for (std::thread& t : workers_)
      if (t.joinable()) t.join();
  }

 private:
  void FillLoop() {
    for (std::int64_t seq = 0;; ++seq) {
      Batch* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        free_cv_.wait(lock, [&] { return stopped_ || !free_.empty(); });
        if (stopped_) return;
        b = free_.front();
        free_.pop_front();
      }
      const bool more = fill_(*b);
      {
        std::lock_guard lock(mutex_);
        if (!more && empty_(*b)) {
          free_.push_back(b);
        } else {
          // The slot of this batch in the order, filled in when worked.
          done_.push_back({seq, nullptr});
          todo_.push_back({seq, b});
          ++filled_;
        }
        if (!more) ended_ = true;
      }
      todo_cv_.notify_one();
      if (!more) {
        ready_.notify_one();
        return;
      }
    }
  }
  void WorkLoop(int worker) {
    for (;;) {
      std::pair<std::int64_t, Batch*> job;
      {
        std::unique_lock lock(mutex_);
        todo_cv_.wait(lock, [&] { return stopped_ || !todo_.empty(); });
        if (stopped_) return;
        job = todo_.front();
        todo_.pop_front();
      }
      work_(*job.second, worker);
      bool next = false;
      {
        std::lock_guard lock(mutex_);
        for (auto& slot : done_)
          if (slot.first == job.first) slot.second = job.second;
        next = done_.front().first == job.first;
      }
      // Only the batch next in turn lets the taker go on.
      if (next) ready_.notify_one();
    }
  }

  Fill fill_;
  Work work_;
  Empty empty_;
  std::deque<Batch> batches_;
  std::mutex mutex_;
  std::condition_variable free_cv_, todo_cv_, ready_;
  std::deque<Batch*> free_;
  std::deque<std::pair<std::int64_t, Batch*>> todo_;
  std::deque<std::pair<std::int64_t, Batch*>> done_;  // in order; nullptr: not yet worked
  std::int64_t filled_ = 0, taken_ = 0;
  bool ended_ = false, stopped_ = false;
  std::thread filler_;
  std::vector<std::thread> workers_;
};

}  // namespace kelvo
