/*
 * Sends contacts to LoTW in one file through TQSL, and to Club Log one request at a time, then
 * records what was taken in the ServiceMarks store. UploadToLotw asks the store for unsent
 * contacts, writes them with WriteContactsAdif, runs TQSL and marks the whole list in one Set.
 * UploadToClubLog is handed its list and marks each contact right after its answer. In both, marks
 * come after the service's answer, so a failure in between leads to a repeated upload and not to a
 * contact wrongly taken as sent.
 */
#include "qsl_services/uploads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "adif/adif_writer.h"
#include "adif/kept_adif.h"
#include "platform/file_steps.h"
#include "platform/files.h"

namespace kelvo {

namespace {

std::string DateOf(const DateTime& t) {
  char text[16];
  // The same YYYYMMDD form as ContactDate, which is what the date marks hold.
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

// Only the text is lowered, so `word` must be in lower case.
bool Contains(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

// A reply's body as one short printable line.
std::string Reason(const std::string& body) {
  std::string out;
  for (char c : body) {
    if (out.size() >= 200) break;
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // A body of nothing but blanks and control characters is empty after the trim and gets the stock
  // text too.
  return out.empty() ? "no reason given" : out;
}

}  // namespace

bool WriteContactsAdif(const LogBookFile& log, const ExportTables& tables, const ServiceMarks& kept,
                       const std::vector<std::int32_t>& numbers, const std::string& path,
                       const DateTime& now, std::string& failure) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure = "cannot write " + path;
    return false;
  }
  AdifWriter out;
  out.Header("Kelvo contacts for upload", now);
  KeptAdif writer(tables);
  QsoRecord rec;
  std::string remark;
  bool ok = true;
  // Once a write fails, ok stays false and later calls write nothing, but the buffer is still
  // cleared, so memory stays bounded.
  auto flush = [&] {
    std::string_view text = out.Text();
    while (ok && !text.empty()) {
      FileStep();
      const ssize_t n = write(fd, text.data(), text.size());
      ok = n > 0;
      if (ok) text.remove_prefix(static_cast<std::size_t>(n));
    }
    out.Clear();
  };
  for (std::int32_t n : numbers) {
    if (!log.ReadContact(n, rec, remark)) {
      failure = "contact " + std::to_string(n) + " cannot be read";
      ok = false;
      break;
    }
    // As the contact came (its kept fields), as export writes it.
    if (const auto fields = kept.KeptOf(n, rec))
      writer.Write(out, rec, remark, *fields);
    else
      writer.Write(out, rec, remark);
    // Text is gathered up to about 1 MiB (1048576 bytes) before it is written, so a large log is
    // neither held whole in memory nor written contact by contact.
    if (out.Size() > (1 << 20)) flush();
  }
  flush();
  // close comes first in the expression so that it runs even after a failure, and its own error
  // counts as a failed write.
  ok = close(fd) == 0 && ok;
  // An unreadable contact has already given its reason, which must not be replaced. The caller
  // therefore has to pass `failure` in empty.
  if (!ok && failure.empty()) failure = "cannot write " + path + " (is the disk full?)";
  return ok;
}

LotwUploadResult UploadToLotw(const LogBookFile& log, const ExportTables& tables,
                              ServiceMarks& kept, const LotwUploadOptions& options,
                              const DateTime& now) {
  LotwUploadResult result;
  const std::vector<std::int32_t> numbers = ContactsNotSent(log, kept, kLotwSent, options.since);
  result.contacts = static_cast<std::int64_t>(numbers.size());
  // A dry run ends here with just the count: no file is made, and no station location is needed.
  if (numbers.empty() || options.dryRun) {
    result.ok = true;
    return result;
  }
  if (options.location.empty()) {
    result.failure = "which station location of TQSL? (--location NAME or KELVO_LOTW_LOCATION)";
    return result;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string path =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kelvo-lotw-XXXXXX.adi";
  // The 4 is the length of ".adi", which mkstemps leaves alone while it replaces the X's inside
  // `path` itself. The descriptor is closed at once because WriteContactsAdif opens the file by
  // name.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) {
    result.failure = "no room for the file of contacts in the temporary directory";
    return result;
  }
  close(fd);
  if (!WriteContactsAdif(log, tables, kept, numbers, path, now, result.failure)) {
    unlink(path.c_str());
    return result;
  }
  result.ran = true;
  result.tqsl = RunTqsl(options.program, options.location, path, options.limit);
  // TQSL has ended by now, so the file can go whatever the outcome was.
  unlink(path.c_str());
  if (!result.tqsl.MarksSent()) {
    result.failure = result.tqsl.Text() + "; nothing was marked as sent";
    return result;
  }
  std::vector<MarkChange> marks;
  marks.reserve(numbers.size() * 2);
  const std::string today = DateOf(now);
  // The marks go to the list that was written to the file, not to a fresh scan. Three contacts
  // make six changes, all in one Set, so either all of them are marked or none.
  for (std::int32_t n : numbers) {
    marks.push_back({n, kLotwSent, "Y"});
    marks.push_back({n, kLotwSentDate, today});
  }
  if (!kept.Set(marks)) {
    result.failure =
        "TQSL uploaded the contacts, but the marks could not be kept beside the logbook "
        "(is the disk full?); the next upload sends them again and LoTW takes them as "
        "duplicates";
    return result;
  }
  result.marked = result.contacts;
  result.ok = true;
  return result;
}

std::string ClubLogUrl() {
  const char* url = std::getenv("KELVO_CLUBLOG_URL");
  // A variable that is set but empty counts as not set.
  return url != nullptr && *url != '\0' ? url : kClubLogUrl;
}

ClubLogResult UploadToClubLog(const LogBookFile& log, const ExportTables& tables,
                              ServiceMarks& kept, const Credentials& credentials,
                              const ClubLogOptions& options,
                              const std::vector<std::int32_t>& numbers, const DateTime& now,
                              SummaryProgress* progress) {
  ClubLogResult result;
  if (options.apiKey.empty()) {
    result.failure = "Club Log needs an API key: set KELVO_CLUBLOG_API";
    return result;
  }
  if (options.callsign.empty()) {
    result.failure = "Club Log needs the log's call: set your own call in Personal";
    return result;
  }
  const std::string today = DateOf(now);
  KeptAdif writer(tables);
  AdifWriter out;
  QsoRecord rec;
  std::string remark;
  if (progress != nullptr) progress->SetProgressTotal(static_cast<std::int32_t>(numbers.size()));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (progress != nullptr) {
      progress->SetProgressValue(static_cast<std::int32_t>(i));
      if (progress->StopRequested()) {
        result.stopped = true;
        // The contact at i has not been sent yet, so it belongs to the rest: a stop at i = 4 of 10
        // adds 6. Contacts put off earlier by a server error are already in `later`.
        result.later += static_cast<std::int64_t>(numbers.size() - i);
        break;
      }
    }
    const std::int32_t n = numbers[i];
    if (!log.ReadContact(n, rec, remark)) continue;
    ++result.contacts;
    // The buffer is emptied for each contact, so every request carries one record.
    out.Clear();
    if (const auto fields = kept.KeptOf(n, rec))
      writer.Write(out, rec, remark, *fields);
    else
      writer.Write(out, rec, remark);
    FormFields fields = {{"email", credentials.login},
                         {"password", credentials.password.Reveal()},
                         {"callsign", options.callsign},
                         {"adif", std::string(out.Text())},
                         {"api", options.apiKey}};
    const HttpReply reply = HttpPostForm(options.url, fields, options.limits, credentials.password);
    // Index 1 is the password in the list above; a field added before it would make this line take
    // the wrong one.
    Secret(std::move(fields[1].second)).Wipe();
    const std::string which = rec.Call + " " + ContactDate(rec.Year, rec.Month, rec.Day);
    if (!reply.ok) {
      // No answer came for this contact, so it is counted with those after it, although `contacts`
      // already includes it as tried.
      result.later += static_cast<std::int64_t>(numbers.size() - i);
      result.failure = "Club Log could not be reached: " + reply.error +
                       "; the contacts not sent are left for the next upload";
      return result;
    }
    // Looked for in the body whatever the status, so a 400 that speaks of a duplicate is marked as
    // sent and not rejected.
    const bool duplicate = Contains(reply.body, "dupe") || Contains(reply.body, "duplicate");
    if (reply.status == 200 || duplicate) {
      // Status and date go in one batch, so neither is kept without the other. Saving after each
      // answer means that a later stop or failure does not lose the marks already made.
      if (!kept.Set({{n, kClubLogStatus, "Y"}, {n, kClubLogDate, today}})) {
        result.failure = "the mark of " + which +
                         " could not be kept beside the logbook (is the "
                         "disk full?)";
        return result;
      }
      ++result.accepted;
      result.duplicates += duplicate;
      result.answered.push_back(n);
    } else if (reply.status == 403) {
      result.refused = true;
      result.failure = "Club Log refused the upload (403: " + Reason(reply.body) +
                       "): check the login and application password in ~/.netrc and "
                       "KELVO_CLUBLOG_API; nothing more was sent";
      return result;
    } else if (reply.status == 400) {
      // A rejected contact gets no mark in the store; it shows up only in the result, in
      // `rejections` and `answered`.
      ++result.rejected;
      result.rejections.push_back(which + ": " + Reason(reply.body));
      result.answered.push_back(n);
    } else {
      // Other statuses put off this one contact, and the run goes on with the next.
      ++result.later;
    }
  }
  if (result.stopped)
    result.failure =
        "stopped: " + std::to_string(result.later) + " contacts are left for the next upload";
  else if (result.later > 0)
    result.failure = std::to_string(result.later) +
                     " contacts were not taken by Club Log now (a server error): they are left "
                     "for the next upload";
  // Rejections do not make the run fail: 9 accepted and 1 rejected out of 10 is still ok. A
  // stopped run is not, since at least one contact was left.
  result.ok = result.later == 0;
  return result;
}

}  // namespace kelvo
