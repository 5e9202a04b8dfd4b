/*
 * Keeps named values per contact in a journal file beside the logbook, and lists the contacts that
 * still lack a given mark. The constructor reads the journal through TakeCommitted, which replays
 * each closed batch into fields_ by way of Apply; Field then answers from memory alone. Set goes
 * the other way: it first takes in what other writers added, then appends its own batch, and
 * changes memory last. Both directions depend on committedBytes_, the offset just past the last
 * commit line taken in. The date helpers give fixed-width YYYYMMDD text, so NotSent can compare
 * days as strings.
 */
#include "qsl_services/service_marks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>

#include "platform/file_steps.h"
#include "platform/files.h"

namespace kelvo {

namespace {

constexpr std::string_view kCommit = "#\n";

// A value as one line of the journal: control characters (tabs and line
// breaks among them) become blanks.
std::string OneLine(std::string_view text) {
  // Set passes names and values through here because a tab or line break inside one would shift
  // the columns or start a new line when TakeCommitted reads it back.
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

bool WriteAll(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the remainder is offered again until none is left.
  while (!bytes.empty()) {
    FileStep();
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool IsYes(std::string_view value) {
  return value.size() == 1 && (value[0] == 'Y' || value[0] == 'y');
}

std::string MarksJournal::PathFor(const std::string& logPath) {
  std::string path = logPath;
  // A dot starts an extension only after the last slash: /x/LOG.DAT gives /x/LOG.SVC, while
  // /x.d/LOG keeps its directory name and gives /x.d/LOG.SVC.
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".SVC";
}

MarksJournal::MarksJournal(const std::string& logPath) : path_(PathFor(logPath)) { Load(); }

void MarksJournal::Load() {
  if (!FileExists(path_)) return;
  const auto bytes = ReadWholeFile(path_);
  if (!bytes) {
    // From here on Set refuses to write, since what the journal holds is unknown.
    ok_ = false;
    return;
  }
  TakeCommitted(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void MarksJournal::TakeCommitted(std::string_view text) {
  std::vector<MarkChange> batch;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // a line cut short: not committed
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line == "#") {
      for (const MarkChange& c : batch) Apply(c);
      batch.clear();
      committedBytes_ += static_cast<std::int64_t>(at);
      text.remove_prefix(at);
      at = 0;
      continue;
    }
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // A line that does not parse is skipped alone: the rest of its batch is still applied and its
    // bytes still count.
    if (tab2 == std::string_view::npos) continue;
    MarkChange c;
    const auto parsed = std::from_chars(line.data(), line.data() + tab1, c.contact);
    if (parsed.ec != std::errc() || parsed.ptr != line.data() + tab1) continue;
    c.name.assign(line.substr(tab1 + 1, tab2 - tab1 - 1));
    c.value.assign(line.substr(tab2 + 1));
    batch.push_back(std::move(c));
  }
}

void MarksJournal::Apply(const MarkChange& change) {
  auto& list = fields_[change.contact];
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == change.name) {
      // Empty values are not stored, so an empty answer from Field means there is no such field.
      if (change.value.empty())
        list.erase(it);
      else
        it->second = change.value;
      return;
    }
  if (!change.value.empty()) list.emplace_back(change.name, change.value);
}

std::string MarksJournal::Field(std::int32_t contact, std::string_view name) const {
  const auto found = fields_.find(contact);
  if (found == fields_.end()) return {};
  for (const auto& [n, v] : found->second)
    if (n == name) return v;
  return {};
}

bool MarksJournal::Set(const std::vector<MarkChange>& changes) {
  if (!ok_) return false;
  if (changes.empty()) return true;
  std::string batch;
  std::vector<MarkChange> clean;
  for (const MarkChange& c : changes) {
    MarkChange one{c.contact, OneLine(c.name), OneLine(c.value)};
    batch += std::to_string(one.contact);
    batch += '\t';
    batch += one.name;
    batch += '\t';
    batch += one.value;
    batch += '\n';
    clean.push_back(std::move(one));
  }
  batch += kCommit;
  // Asked before open, because O_CREAT makes the file exist either way.
  const bool existed = FileExists(path_);
  FileStep();
  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // One writer at a time; what another writer (another program, or the
  // background sender) committed meanwhile is taken first, and what a
  // killed batch left after the last commit is cut off.
  bool ok = flock(fd, LOCK_EX) == 0;
  struct stat st {};
  ok = ok && fstat(fd, &st) == 0;
  // With committedBytes_ at 20 and a file of 45 bytes, 25 are read. If they hold another writer's
  // batch of 20 and 5 stray bytes, TakeCommitted moves the offset to 40 and the file is then cut
  // to 40.
  if (ok && st.st_size > committedBytes_) {
    std::string tail(static_cast<std::size_t>(st.st_size - committedBytes_), '\0');
    ok = pread(fd, tail.data(), tail.size(), committedBytes_) == static_cast<ssize_t>(tail.size());
    if (ok) TakeCommitted(tail);
  }
  if (ok && st.st_size != committedBytes_) {
    FileStep();
    ok = ftruncate(fd, committedBytes_) == 0;
  }
  ok = ok && lseek(fd, committedBytes_, SEEK_SET) == committedBytes_ && WriteAll(fd, batch);
  if (ok) {
    FileStep();
    ok = fdatasync(fd) == 0;
  }
  // Closing also gives up the lock, so the batch is synced before another writer can get in.
  ok = (close(fd) == 0) && ok;
  if (ok && !existed) {
    std::string dir, name;
    SplitPath(path_, dir, name);
    // The name of a new file is stored in its directory, which needs a sync of its own for the
    // name to survive a power loss.
    ok = SyncDirectory(dir.empty() ? "." : dir);
  }
  if (!ok) return false;
  // Memory follows the disk only after success. After a failure the offset stays put, so the next
  // Set looks again at whatever was written past it.
  committedBytes_ += static_cast<std::int64_t>(batch.size());
  for (const MarkChange& c : clean) Apply(c);
  return true;
}

std::string ContactDate(std::uint8_t year, std::uint8_t month, std::uint8_t day) {
  // 49 becomes 2049 and 50 becomes 1950.
  const int fullYear = year < 50 ? 2000 + year : 1900 + year;
  char text[16];
  const auto put = [&](int value, int digits, char* at) {
    // Digits are filled from the right, padding with zeros: month 7 is written as 07. No
    // terminator is added, hence the explicit length of 8 below.
    for (int i = digits - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
  };
  put(fullYear, 4, text);
  put(month, 2, text + 4);
  put(day, 2, text + 6);
  return std::string(text, 8);
}

std::string ParseDateArgument(std::string_view text) {
  std::string digits;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
             std::string(text.substr(8, 2));
  else if (text.size() == 8)
    digits = std::string(text);
  else
    return {};
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  // The digit check above is what keeps stoi from throwing here.
  const int month = std::stoi(digits.substr(4, 2)), day = std::stoi(digits.substr(6, 2));
  const int year = std::stoi(digits.substr(0, 4));
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February is allowed 29 days in the table and the leap year test settles the rest: 20000229
  // passes, 19000229 does not.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return {};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return {};
  return digits;
}

std::vector<std::int32_t> ServiceMarks::NotSent(const LogBookFile& log, std::string_view sentField,
                                                std::string_view since) const {
  std::vector<std::int32_t> out;
  QsoScanner scan = log.Scan(1);
  QsoRecord rec;
  while (scan.Next()) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    if (IsYes(Field(scan.Number(), sentField))) continue;
    if (!since.empty()) {
      scan.Record(rec);
      // Text order equals date order only while both sides have eight digits, so `since` must come
      // as YYYYMMDD. A contact of that very day is kept.
      if (ContactDate(rec.Year, rec.Month, rec.Day) < since) continue;
    }
    out.push_back(scan.Number());
  }
  return out;
}

std::vector<std::int32_t> ContactsNotSent(const LogBookFile& log, const ServiceMarks& store,
                                          std::string_view sentField, std::string_view since) {
  return store.NotSent(log, sentField, since);
}

}  // namespace kelvo
