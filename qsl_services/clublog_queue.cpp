/*
 * Keeps contact numbers in a text file and lets one background thread send them to Club Log.
 * Enqueue appends a line and wakes Run, which calls TryOnce to read the file, upload, and rewrite
 * the file without the finished numbers. The file itself is the queue, with no copy in memory
 * between tries; mutex_ guards it together with stop_, woken_ and problem_. The mutex is free
 * during the upload, so saving a contact does not wait for the network.
 */
#include "qsl_services/clublog_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>

#include "platform/clock.h"
#include "platform/file_steps.h"
#include "platform/files.h"
#include "qsl_services/credentials.h"
#include "qsl_services/kept_field_marks.h"
#include "qsl_services/service_marks.h"

namespace kelvo {

// A dot counts only after the last slash: /logs/LOG.DAT gives /logs/LOG.CLQ, and /my.logs/LOG
// gives /my.logs/LOG.CLQ.
std::string ClubLogQueue::PathFor(const std::string& logPath) {
  std::string path = logPath;
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".CLQ";
}

ClubLogQueue::ClubLogQueue(Setup setup) : setup_(std::move(setup)), path_(PathFor(setup_.logPath)) {
  setup_.options.limits.cancel = &cancel_;
  woken_ = true;  // what an earlier run left
  // Started last, and thread_ is the last member declared, so Run finds all other members
  // constructed.
  thread_ = std::thread([this] { Run(); });
}

ClubLogQueue::~ClubLogQueue() {
  {
    // Set under the mutex, so it cannot fall between Run's test of stop_ and its sleep; the
    // wake-up would then be lost and join would hang.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  cancel_ = true;
  changed_.notify_all();
  thread_.join();
}

// The lock spans the whole append, so TryOnce cannot rewrite the file in the middle of it and drop
// the new line.
bool ClubLogQueue::Enqueue(std::int32_t contact) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string line = std::to_string(contact) + "\n";
  FileStep();
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  FileStep();
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  FileStep();
  // The call stands before "&& ok" so that it runs even after a failed write; close below
  // likewise, which keeps the descriptor from leaking.
  ok = fdatasync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  woken_ = true;
  changed_.notify_all();
  return ok;
}

// Numbers come in file order, each once; a missing file is an empty queue. "12\n7\n12\n5" gives 12
// and 7: the second 12 is a duplicate and the 5 has no line end.
std::vector<std::int32_t> ClubLogQueue::ReadQueue() const {
  std::vector<std::int32_t> out;
  const auto bytes = ReadWholeFile(path_);
  if (!bytes) return out;
  const char* p = reinterpret_cast<const char*>(bytes->data());
  const char* end = p + bytes->size();
  while (p < end) {
    const char* eol = std::find(p, end, '\n');
    if (eol == end) break;  // a line cut short
    std::int32_t n = 0;
    const auto r = std::from_chars(p, eol, n);
    if (r.ec == std::errc() && r.ptr == eol && n > 0 &&
        std::find(out.begin(), out.end(), n) == out.end())
      out.push_back(n);
    p = eol + 1;
  }
  return out;
}

std::vector<std::int32_t> ClubLogQueue::Queued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ReadQueue();
}

bool ClubLogQueue::WaitUntilEmpty(std::chrono::milliseconds timeout) const {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!Queued().empty()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ClubLogQueue::LastProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

void ClubLogQueue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (woken_) {
      // Cleared before the try, so a contact queued during it sets the flag again and gets another
      // try at once.
      woken_ = false;
      lock.unlock();
      TryOnce();
      lock.lock();
      continue;
    }
    const bool left = !ReadQueue().empty();
    if (left)
      changed_.wait_for(lock, setup_.retry, [this] { return stop_ || woken_; });
    else
      changed_.wait(lock, [this] { return stop_ || woken_; });
    // After a pause with contacts left, the next round must try again even if nobody woke the
    // thread.
    if (left) woken_ = true;
  }
}

void ClubLogQueue::TryOnce() {
  std::vector<std::int32_t> numbers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    numbers = ReadQueue();
  }
  if (numbers.empty()) return;
  std::string problem;
  std::set<std::int32_t> done;
  Credentials login;
  const NetrcStatus status = ReadNetrc(NetrcPath(), kClubLogMachine, login);
  if (status != NetrcStatus::Found || login.password.Empty()) {
    problem = status == NetrcStatus::Found ? "the .netrc entry of clublog.org lacks a password"
                                           : NetrcProblem(status, NetrcPath(), kClubLogMachine);
  } else {
    LogBookFile log;
    std::string dir, name;
    SplitPath(setup_.logPath, dir, name);
    log.SetLogPath(dir, name);
    BandTable bands = setup_.bands;
    ModeTable modes;
    NameLists lists;
    std::unique_ptr<KeptFieldMarks> marks;
    if (log.OpenLogBookForReading(bands, modes, lists))
      marks = std::make_unique<KeptFieldMarks>(log);
    if (!marks) {
      problem = "cannot read " + setup_.logPath;
    } else if (!marks->Ok()) {
      problem = marks->Failure();
      log.CloseLogBook();
    } else {
      KeptFieldMarks& kept = *marks;
      std::vector<std::int32_t> unsent;
      for (std::int32_t n : numbers) {
        // Contacts already marked as sent, or numbered beyond the logbook's end, leave the queue
        // without an upload.
        if (IsYes(kept.Field(n, kClubLogStatus)) || n >= log.NextRecordNo())
          done.insert(n);
        else
          unsent.push_back(n);
      }
      const ExportTables tables{bands, setup_.countries, setup_.dxcc, {}, setup_.ownCall};
      const ClubLogResult r =
          UploadToClubLog(log, tables, kept, login, setup_.options, unsent, SystemClock().Now());
      // Taken over even when the upload as a whole failed, so the contacts answered before the
      // failure are not queued again.
      done.insert(r.answered.begin(), r.answered.end());
      if (!r.ok) problem = r.failure;
      marks.reset();
      log.CloseLogBook();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  problem_ = problem;
  if (done.empty()) return;
  // Contacts queued meanwhile stay.
  std::string rest;
  // Reads the file anew: with 5, 6, 7 tried, 5 and 7 done and 8 queued meanwhile, 6 and 8 remain.
  for (std::int32_t n : ReadQueue())
    if (!done.count(n)) rest += std::to_string(n) + "\n";
  if (rest.empty())
    RemoveFile(path_);
  else
    (void)WriteFileAtomically(path_, std::vector<std::uint8_t>(rest.begin(), rest.end()));
}

}  // namespace kelvo
