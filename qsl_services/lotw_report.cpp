/*
 * Decides whether a file is a whole LoTW report and turns its ADIF records into LotwRecords.
 * ReadLotwReport searches the start of the file for the header, takes the declared record count
 * and the last confirmation time from it, then rewinds and lets AdifReader walk the records. A
 * fault in one record stays in that record's `problem` and the reading goes on, whereas a
 * truncated or unreadable file fails the report. Callers must test `ok` first, since `lastQsl` and
 * `records` may be partly filled when it is false.
 */
#include "qsl_services/lotw_report.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "adif/adif_bands.h"
#include "adif/adif_reader.h"
#include "adif/adif_text.h"

namespace kelvo {

namespace {

// A header whose <EOH> lies beyond these 65,536 bytes is not found, and the file is then refused.
constexpr std::size_t kHeaderLooked = 64 * 1024;

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values, hence the cast. The length stays the same, so a
  // position found in the result also fits the original text.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

// From "20270102", position 4 and count 2 give 1. `out` is overwritten even on failure, so it
// means something only when the result is true.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& out) {
  if (text.size() < from + count) return false;
  out = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// The value of the header field `name` (upper case) in the text before
// <EOH>, as <NAME:LENGTH>value.
std::string HeaderField(std::string_view header, std::string_view name) {
  const std::string upper = Upper(header);
  const std::string tag = "<" + std::string(name) + ":";
  const std::size_t at = upper.find(tag);
  if (at == std::string::npos) return {};
  std::size_t p = at + tag.size();
  std::size_t length = 0;
  while (p < header.size() && std::isdigit(static_cast<unsigned char>(header[p])))
    length = length * 10 + static_cast<std::size_t>(header[p++] - '0');
  // Searching for '>' also skips a type letter after the length. "<APP_LOTW_NUMREC:2>12" yields
  // "12"; a length that runs past the header is cut at its end.
  const std::size_t close = header.find('>', p);
  if (close == std::string::npos) return {};
  return Trimmed(header.substr(close + 1, length));
}

void ReadRecord(const AdifRecord& r, LotwRecord& out) {
  out.line = r.line;
  out.call = Upper(Trimmed(r.Value("CALL")));
  const std::string date = Trimmed(r.Value("QSO_DATE"));
  const std::string time = Trimmed(r.Value("TIME_ON"));
  out.band = Upper(Trimmed(r.Value("BAND")));
  if (out.band.empty()) {
    const std::string freq = Trimmed(r.Value("FREQ"));
    // The check comes first because std::stod throws on text that is no number.
    if (IsDecimalNumber(freq)) out.band = Upper(AdifBandOfFrequency(std::stod(freq)));
  }
  out.mode = Upper(Trimmed(r.Value("MODE")));
  out.submode = Upper(Trimmed(r.Value("SUBMODE")));
  const std::string rcvd = Trimmed(r.Value("QSL_RCVD"));
  out.confirmed = rcvd == "Y" || rcvd == "y";
  out.received = Trimmed(r.Value("QSLRDATE"));
  // The first reason that applies is kept. The fields above are filled regardless, so a bad record
  // can still be listed by line and call. A date "20270102" with time "1020" gives 2 January 2027,
  // 10:20; the seconds of a six-digit time are not read.
  if (!r.problems.empty())
    out.problem = "damaged record: " + WithoutControls(r.problems.front().text);
  else if (!r.ended)
    out.problem = "the record has no <EOR>";
  else if (out.call.empty())
    out.problem = "the record has no CALL";
  else if (date.size() != 8 || !Digits(date, 0, 4, out.year) || !Digits(date, 4, 2, out.month) ||
           !Digits(date, 6, 2, out.day) || out.month < 1 || out.month > 12 || out.day < 1 ||
           out.day > 31)
    out.problem = "the record has no valid QSO_DATE";
  else if ((time.size() != 4 && time.size() != 6) || !Digits(time, 0, 2, out.hour) ||
           !Digits(time, 2, 2, out.minute) || out.hour > 23 || out.minute > 59)
    out.problem = "the record has no valid TIME_ON";
}

// The end marker LoTW closes a report with: a tag without a length.
bool IsEndMarker(const AdifRecord& r) {
  // Having no length, the marker arrives as a record with no fields and one problem. Taken for a
  // record, it would be listed as damaged and upset the count.
  return r.fields.empty() && r.problems.size() == 1 &&
         r.problems.front().text.find("APP_LOTW_EOF") != std::string::npos;
}

}  // namespace

std::string RecordTime(const LotwRecord& r) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", r.year, r.month, r.day, r.hour,
                r.minute);
  return text;
}

LotwReport ReadLotwReport(int fd) {
  LotwReport report;
  std::string head(kHeaderLooked, '\0');
  // pread leaves the file position alone. A failed read is treated like an empty file.
  const ssize_t got = pread(fd, head.data(), head.size(), 0);
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::string upperHead = Upper(head);
  const std::size_t eoh = upperHead.find("<EOH>");
  // An ADIF file that begins with '<' has no header, and web pages begin that way too.
  if (eoh == std::string::npos || head.empty() || head[0] == '<') {
    if (head.empty())
      report.problem = "the answer is empty, not a report";
    else if (upperHead.find("<HTML") != std::string::npos ||
             upperHead.find("<!DOCTYPE") != std::string::npos)
      report.problem =
          "the answer is a web page, not an ADIF report (is the user name or password wrong?)";
    else
      report.problem = "the answer is not an ADIF report";
    return report;
  }
  const std::string_view header(head.data(), eoh);
  report.lastQsl = HeaderField(header, "APP_LOTW_LASTQSL");
  const std::string declared = HeaderField(header, "APP_LOTW_NUMREC");
  // Whoever wrote the file may have left the position at its end.
  if (lseek(fd, 0, SEEK_SET) != 0) {
    report.problem = "the report cannot be read";
    return report;
  }
  AdifReader reader(fd);
  AdifRecord record;
  // Starts true so that a report without records is not taken for a cut one.
  bool ended = false, lastWhole = true;
  while (reader.Next(record)) {
    if (IsEndMarker(record)) {
      ended = true;
      continue;
    }
    lastWhole = record.ended;
    LotwRecord one;
    ReadRecord(record, one);
    report.records.push_back(std::move(one));
  }
  if (reader.ReadFailed()) {
    report.problem = "the report cannot be read";
    return report;
  }
  // An unfinished last record is tolerated only if the end marker was seen, which shows that the
  // file arrived to its end.
  if (!lastWhole && !ended) {
    report.problem =
        "the report is cut short (its last record has no end): nothing was taken from it";
    return report;
  }
  // Damaged and unconfirmed records count as well, since the header declares them all. The
  // comparison is of text, and a header without the number skips it.
  if (!declared.empty() && std::to_string(report.records.size()) != declared) {
    report.problem = "the report is cut short: it says " + declared + " records and holds " +
                     std::to_string(report.records.size()) + "; nothing was taken from it";
    return report;
  }
  report.ok = true;
  return report;
}

}  // namespace kelvo
