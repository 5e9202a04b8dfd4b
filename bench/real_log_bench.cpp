// kelvo-log on a log shaped like a real one (bench/real_log.h): a million
// records imported into an empty logbook, exported, its statistics rebuilt,
// checked and shown; each beside its floor measured in the same run, so a
// slower machine does not change the verdict:
//   import                 <= 4 x a pass that finds every tag and stores
//                            nothing (memchr per tag over the same file)
//   export                 <= 3 x a copy of the same output bytes, synced
//   rebuild, stats         <= 3 x one sequential read of the logbook, its
//                            remarks and its statistics files
//   check                  <= 3 x one sequential read of all the logbook's
//                            files (the kept fields too, which it checks)
// and the import's peak memory, at a tenth of the size and at the full
// size, to show how it grows with the log. Everything warm: each file
// is read once before it is timed.
//   real_log_bench [records [keep]]
//   real_log_bench --write FILE [records]   (only writes the file, for
//                                             bench/peers.sh)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "bench/real_log.h"
#include "bench/tool_run.h"

namespace kelvo::bench {
namespace {

constexpr std::size_t kChunk = 1 << 20;

double copySeconds = 0;  // the last CopyWithSync's write and sync

// Reads the files once from start to end; the bytes read.
long long ReadThrough(const std::vector<std::string>& paths) {
  std::vector<char> buffer(kChunk);
  long long total = 0;
  for (const std::string& path : paths) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) total += n;
    close(fd);
  }
  return total;
}

// The floor of any ADIF reader: every tag found with memchr, its length
// read and its value stepped over; nothing stored. The number of tags.
long long TokenizeTags(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<char> buffer(kChunk * 2);
  std::size_t have = 0;
  long long tags = 0;
  ssize_t n;
  bool end = false;
  while (!end) {
    n = read(fd, buffer.data() + have, buffer.size() - have);
    if (n <= 0)
      end = true;
    else
      have += static_cast<std::size_t>(n);
    const char* p = buffer.data();
    const char* stop = p + have;
    while (true) {
      const char* lt =
          static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(stop - p)));
      if (lt == nullptr) {
        p = stop;
        break;
      }
      const char* gt =
          static_cast<const char*>(std::memchr(lt, '>', static_cast<std::size_t>(stop - lt)));
      if (gt == nullptr) {
        p = lt;
        break;
      }
      const char* colon =
          static_cast<const char*>(std::memchr(lt, ':', static_cast<std::size_t>(gt - lt)));
      std::size_t length = 0;
      if (colon != nullptr)
        for (const char* d = colon + 1; d < gt && *d >= '0' && *d <= '9'; ++d)
          length = length * 10 + static_cast<std::size_t>(*d - '0');
      if (static_cast<std::size_t>(stop - gt - 1) < length && !end) {
        p = lt;
        break;
      }
      ++tags;
      p = std::min(stop, gt + 1 + length);
    }
    have = static_cast<std::size_t>(stop - p);
    std::memmove(buffer.data(), p, have);
  }
  close(fd);
  return tags;
}

// The floor of an export: the bytes it wrote, written again to a new file
// and synced.
bool CopyWithSync(const std::string& from, const std::string& to) {
  std::vector<char> bytes;
  {
    const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.resize(static_cast<std::size_t>(std::filesystem::file_size(from)));
    std::size_t got = 0;
    ssize_t n;
    while (got < bytes.size() && (n = read(fd, bytes.data() + got, bytes.size() - got)) > 0)
      got += static_cast<std::size_t>(n);
    close(fd);
  }
  const auto start = Clock::now();
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, std::min(kChunk, bytes.size() - done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  copySeconds = MillisecondsSince(start) / 1000.0;
  return ok;
}

// Best of three: the least time a step took.
template <typename Step>
double BestOfThree(Step step) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    step();
    best = std::min(best, MillisecondsSince(start) / 1000.0);
  }
  return best;
}

// The quickest of three runs of kelvo-log; a failed run is the result.
Measured BestRunOfThree(const std::vector<std::string>& args) {
  Measured best;
  for (int i = 0; i < 3; ++i) {
    const Measured m = RunProgram(KELVO_LOG_PROGRAM, args, "/dev/null", "/dev/null");
    if (m.status != 0) return m;
    if (i == 0 || m.seconds < best.seconds) best = m;
  }
  return best;
}

struct Round {
  long records = 0;
  double adiMb = 0;
  Measured imported, exported, rebuilt, checked, shown;
  double tokenize = 0, copy = 0, read = 0, readAll = 0;
  long long tags = 0;
  std::uintmax_t contacts = 0;
};

bool Run(Round& r, bool keep) {
  BenchDir temp;
  if (keep) temp.Keep();
  const std::string dir = temp.Path();
  setenv("KELVO_HOME", (dir + "home").c_str(), 1);
  const std::string adi = dir + "REAL.ADI", log = dir + "LOG.KLV", out = dir + "OUT.ADI";
  RealLogShape shape;
  shape.records = r.records;
  if (!WriteRealLog(adi, shape)) return false;
  r.adiMb = static_cast<double>(std::filesystem::file_size(adi)) / 1e6;
  ReadThrough({adi});
  r.tokenize = BestOfThree([&] { r.tags = TokenizeTags(adi); });
  r.imported = RunProgram(KELVO_LOG_PROGRAM, {"import", log, adi}, "/dev/null", "/dev/null");
  r.contacts = std::filesystem::file_size(log) / kQsoRecordSize;
  RunProgram(KELVO_LOG_PROGRAM, {"export", log, out}, "/dev/null", "/dev/null");  // warm
  r.exported = RunProgram(KELVO_LOG_PROGRAM, {"export", log, out}, "/dev/null", "/dev/null");
  double copy = 1e9;
  for (int i = 0; i < 3; ++i) {
    if (!CopyWithSync(out, dir + "COPY.ADI")) return false;
    copy = std::min(copy, copySeconds);
  }
  r.copy = copy;
  const std::vector<std::string> files = {log, dir + "LOG.MEM", dir + "LOG.CSU", dir + "LOG.ZSU"};
  r.read = BestOfThree([&] { ReadThrough(files); });
  std::vector<std::string> all = files;
  for (const char* more : {"LOG.SST", "LOG.SFF", "LOG.FLD"}) all.push_back(dir + more);
  r.readAll = BestOfThree([&] { ReadThrough(all); });
  // Tens of milliseconds, as short as their floors: the best of three
  // runs, as the floors are the best of three reads.
  r.rebuilt = BestRunOfThree({"rebuild", log});
  r.checked = BestRunOfThree({"check", log});
  r.shown = BestRunOfThree({"stats", log});
  if (keep) std::printf("files kept in %s\n", dir.c_str());
  return true;
}

void Print(const Round& r, Report* report) {
  std::printf("  %ld records (%.0f MB, %lld tags), %ju contacts in the logbook\n", r.records,
              r.adiMb, r.tags, r.contacts);
  auto line = [&](const char* what, const Measured& m, double floor, const char* floorName,
                  double target) {
    const double ratio = m.seconds / floor;
    std::printf("  %-8s %6.2f s (cpu %5.2f s) peak RSS %6.1f MB exit %d; %s %.3f s: %.1f x\n", what,
                m.seconds, m.cpuSeconds, m.peakMb, m.status, floorName, floor, ratio);
    if (report) report->Below(std::string(what) + " / " + floorName, ratio, target, "x");
  };
  line("import", r.imported, r.tokenize, "tag pass", 4);
  line("export", r.exported, r.copy, "synced copy", 3);
  line("rebuild", r.rebuilt, r.read, "read", 3);
  line("check", r.checked, r.readAll, "read of all", 3);
  line("stats", r.shown, r.read, "read", 3);
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  using namespace kelvo::bench;
  if (argc > 2 && std::string(argv[1]) == "--write") {
    RealLogShape shape;
    if (argc > 3) shape.records = std::atol(argv[3]);
    return WriteRealLog(argv[2], shape) ? 0 : CannotRun("real_log_bench", "cannot write the file");
  }
  const long records = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  const bool keep = argc > 2 && std::string(argv[2]) == "keep";
  setenv("KELVO_DATA_DIR", KELVO_DATA_OUT, 1);
  if (MasterScpCalls().empty())
    return CannotRun("real_log_bench", std::string("no calls in ") + kMasterScp);
  Round small, full;
  small.records = records / 10;
  full.records = records;
  if (!Run(small, false) || !Run(full, keep))
    return CannotRun("real_log_bench", "cannot write the files");
  std::printf("real_log_bench: kelvo-log on a log shaped like a real one\n");
  Print(small, nullptr);
  Report report("real_log_bench");
  Print(full, &report);
  report.Below("import peak RSS, full / a tenth of the size",
               full.imported.peakMb / small.imported.peakMb, 1.5, "x");
  return report.Finish();
}
