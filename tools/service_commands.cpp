/*
 * Exchanges contacts and confirmations between a logbook and the services LoTW and Club Log. Each
 * command parses its arguments, opens the log for writing through OpenForService, and lets the
 * service functions do the transfer and keep their marks. It then closes the log and turns the
 * outcome into an exit status. Results that list single contacts or lines go to standard output,
 * while summaries and problems go to standard error, so a script can read the one without the
 * other. Once the log is open, every way out passes through CloseLog, which saves the statistics.
 */
#include "tools/service_commands.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/clock.h"
#include "qsl_services/credentials.h"
#include "qsl_services/kept_field_marks.h"
#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/lotw_download.h"
#include "qsl_services/service_marks.h"
#include "qsl_services/uploads.h"
#include "tools/log_tool.h"

namespace kelvo {

namespace {

// Exit statuses: done, failed or done only in part, and wrong arguments.
constexpr int kOk = 0, kProblem = 1, kUsage = 2;

constexpr const char* kLotwUsage =
    "lotw upload LOG.KLV [--location NAME] [--since DATE] [--dry-run]\n"
    "       kelvo-log lotw download LOG.KLV [--since DATE]";
constexpr const char* kClubLogUsage = "clublog upload LOG.KLV";

int BadUsage(const char* command, const char* usage, const std::string& why) {
  std::fprintf(stderr, "kelvo-log %s: %s\nusage: kelvo-log %s\n", command, why.c_str(), usage);
  return kUsage;
}

struct ServiceArgs {
  std::string log;
  std::string location;
  std::string since;  // YYYYMMDD
  bool dryRun = false;
  bool quiet = false;  // no summary on standard error
};

// `allowed` holds the options this subcommand takes.
bool Parse(const std::vector<std::string>& in, std::size_t from, const std::string& allowed,
           ServiceArgs& out, std::string& error) {
  // `from` skips the subcommand. An option that `allowed` does not name falls through to "unknown
  // option", so an empty `allowed` leaves only -q and --quiet.
  for (std::size_t i = from; i < in.size(); ++i) {
    const std::string& a = in[i];
    // Accepts "--since DATE" and "--since=DATE". The first form advances i past the value,
    // whatever that looks like. A bare "--since" at the end matches neither form and is reported
    // as an unknown option.
    const auto value = [&](const char* name, std::string& into) {
      const std::string eq = std::string(name) + "=";
      if (a == name && i + 1 < in.size()) {
        into = in[++i];
        return true;
      }
      if (a.rfind(eq, 0) == 0) {
        into = a.substr(eq.size());
        return true;
      }
      return false;
    };
    std::string since;
    if (a == "-q" || a == "--quiet") {
      out.quiet = true;
    } else if (allowed.find("location") != std::string::npos && value("--location", out.location)) {
      // The comma operator sets the error text and then returns false. An empty name is possible
      // through "--location=".
      if (out.location.empty()) return error = "--location takes a name", false;
    } else if (allowed.find("since") != std::string::npos && value("--since", since)) {
      out.since = ParseDateArgument(since);
      if (out.since.empty()) return error = "--since takes a date, such as 2026-12-31", false;
    } else if (allowed.find("dry-run") != std::string::npos && a == "--dry-run") {
      out.dryRun = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A single "-" is too short to count as an option and is taken as the logbook's name.
      return error = "unknown option " + a, false;
    } else if (out.log.empty()) {
      out.log = a;
    } else {
      return error = "one logbook, please", false;
    }
  }
  if (out.log.empty()) return error = "which logbook?", false;
  return true;
}

// The login of `machine` from ~/.netrc, else asked on the terminal.
bool GetCredentials(const char* machine, const char* service, const char* loginLabel,
                    Credentials& out) {
  // A file that others can read, or that cannot be read, ends the attempt with its own message
  // instead of a question. A missing or incomplete entry leads on to the terminal, and only if
  // that fails too is the entry complained about.
  const std::string path = NetrcPath();
  const NetrcStatus status = ReadNetrc(path, machine, out);
  if (status == NetrcStatus::Found && !out.login.empty() && !out.password.Empty()) return true;
  if (status == NetrcStatus::ReadableByOthers || status == NetrcStatus::Unreadable) {
    Complain(NetrcProblem(status, path, machine));
    return false;
  }
  if (AskOnTerminal(service, loginLabel, out)) return true;
  Complain(status == NetrcStatus::Found
               ? path + ": the entry \"machine " + machine + "\" lacks a login or a password"
               : NetrcProblem(status, path, machine) + ", and there is no terminal to ask on");
  return false;
}

std::string Today() {
  const DateTime t = SystemClock().Now();
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

// "2026-12-31" of YYYYMMDD.
std::string Dashed(const std::string& date) {
  // Needs the full eight digits: substr throws std::out_of_range on a text shorter than the
  // position it starts at.
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

// `owner` holds the marks and `kept` merely points into it, so `owner` must live as long as `kept`
// is used. Callers declare the tool before the owner, so the marks are destroyed before the tool
// whose log they were made from. On a status other than 0 the log is already closed and the caller
// just returns.
int OpenForService(LogTool& tool, const std::string& log, KeptFieldMarks*& kept,
                   std::unique_ptr<KeptFieldMarks>& owner) {
  tool.LoadProgramFiles();
  if (int status = tool.OpenLog(log, LogAccess::Write)) return status;
  // Needed even by commands that change no contact counts: CloseLog writes the tool's summary to
  // the statistics files, and without loading it would write one that was never filled.
  tool.LoadStatistics();
  owner = std::make_unique<KeptFieldMarks>(tool.log);
  kept = owner.get();
  if (!kept->Ok()) {
    Complain(kept->Failure());
    tool.CloseLog();
    return kProblem;
  }
  return kOk;
}

int LotwUpload(const ServiceArgs& args) {
  LogTool tool;
  KeptFieldMarks* kept = nullptr;
  std::unique_ptr<KeptFieldMarks> owner;
  if (int status = OpenForService(tool, args.log, kept, owner)) return status;
  LotwUploadOptions options;
  options.location = args.location;
  // The option wins over the environment variable; with neither, the location stays empty and
  // UploadToLotw gets it so.
  if (options.location.empty())
    if (const char* env = std::getenv("KELVO_LOTW_LOCATION")) options.location = env;
  options.since = args.since;
  options.dryRun = args.dryRun;
  ExportTables tables{tool.bands, tool.countries, tool.dxcc, tool.QslLookup(),
                      tool.setup.ownCall.OwnCall};
  const LotwUploadResult r = UploadToLotw(tool.log, tables, *kept, options, SystemClock().Now());
  // Closed before any message or return, so that a failed upload also leaves the log closed and
  // the statistics saved. The result r is complete by now and needs no open log.
  const bool closed = tool.CloseLog();
  // What the signing program printed is shown only on failure, where it may explain the message
  // that follows.
  if (!r.tqsl.output.empty() && !r.ok) std::fputs(r.tqsl.output.c_str(), stderr);
  if (args.dryRun) {
    // The count is what a dry run is for: told also with --quiet.
    std::fprintf(stderr,
                 "kelvo-log: %lld contacts not yet sent to LoTW (a dry run: nothing sent)\n",
                 static_cast<long long>(r.contacts));
  } else if (!r.ok) {
    Complain("LoTW upload: " + r.failure);
    return kProblem;
  } else if (!args.quiet) {
    std::fprintf(stderr,
                 "kelvo-log: %lld contacts signed and uploaded to LoTW, %lld marked as sent",
                 static_cast<long long>(r.contacts), static_cast<long long>(r.marked));
    if (r.ran) std::fprintf(stderr, " (%s)", r.tqsl.Text().c_str());
    std::fprintf(stderr, "\n");
  }
  // A finished upload still ends with status 1 when the statistics could not be saved.
  return closed ? kOk : kProblem;
}

int LotwDownload(const ServiceArgs& args) {
  Credentials credentials;
  LogTool tool;
  KeptFieldMarks* kept = nullptr;
  std::unique_ptr<KeptFieldMarks> owner;
  if (int status = OpenForService(tool, args.log, kept, owner)) return status;
  // Asked only once the log is open, so nobody types a password for a logbook that cannot be used.
  if (!GetCredentials(kLotwMachine, "LoTW", "user name", credentials)) {
    tool.CloseLog();
    return kProblem;
  }
  // The date given wins, then the mark kept from an earlier download, then everything. The
  // argument is YYYYMMDD and gets its dashes here, while the kept mark is passed on as it stands.
  std::string since =
      args.since.empty() ? kept->Field(kWholeLogbook, kLotwLastQsl) : Dashed(args.since);
  if (since.empty()) since = kLotwEverything;
  if (!args.quiet)
    std::fprintf(stderr, "kelvo-log: asking LoTW for the confirmations since %s\n", since.c_str());
  const LotwReport report = FetchLotwReport(credentials, since);
  // The fetch is the last use of the password, so it is wiped before the longer work on the
  // report.
  credentials.password.Wipe();
  // A failed fetch stops before TakeConfirmations, the first step that could change a contact.
  if (!report.ok) {
    tool.CloseLog();
    Complain(report.problem + "; nothing was changed");
    return kProblem;
  }
  // Carries the tool's summary and country list into TakeConfirmations, so that new confirmations
  // can be counted in the same statistics that CloseLog saves.
  SummaryContext counting = tool.Counting();
  ConfirmationContext ctx{tool.log, counting, tool.modes, *kept, tool.QslLookup()};
  const ConfirmationResult r = TakeConfirmations(ctx, report, Today());
  // The result gives only contact numbers, so each record is read again for its line. This must
  // happen before CloseLog; a contact that cannot be read is left out of the listing but still
  // counts in the summary.
  for (std::int32_t n : r.confirmedContacts) {
    QsoRecord rec;
    std::string remark;
    if (tool.log.ReadContact(n, rec, remark))
      std::printf("confirmed: %s %s %02d:%02d %s %s\n", rec.Call.c_str(),
                  Dashed(ContactDate(rec.Year, rec.Month, rec.Day)).c_str(), rec.Hour, rec.Minute,
                  rec.Freq.c_str(), rec.Mode.c_str());
  }
  for (const UnmatchedConfirmation& u : r.unmatched)
    std::printf("not matched: report line %lld: %s\n", static_cast<long long>(u.line),
                u.reason.c_str());
  for (const AwardChange& a : r.awards) std::printf("%s\n", a.Text().c_str());
  const bool closed = tool.CloseLog();
  if (!args.quiet)
    std::fprintf(stderr,
                 "kelvo-log: %lld confirmations from LoTW: %lld newly confirmed, %lld already "
                 "confirmed, %zu not matched\n",
                 static_cast<long long>(r.records), static_cast<long long>(r.newlyConfirmed),
                 static_cast<long long>(r.alreadyConfirmed), r.unmatched.size());
  // Tested only after the listing, so that confirmations taken before a failure are still shown.
  if (!r.ok) {
    Complain(r.failure);
    return kProblem;
  }
  if (!closed) {
    Complain("could not write the statistics of " + args.log);
    return kProblem;
  }
  return kOk;
}

}  // namespace

// The subcommand decides which options Parse accepts: a download knows --since but neither
// --location nor --dry-run. Argument errors return before any file is opened.
int LotwCommand(const std::vector<std::string>& in) {
  if (in.empty() || (in[0] != "upload" && in[0] != "download"))
    return BadUsage("lotw", kLotwUsage, "upload or download?");
  ServiceArgs args;
  std::string error;
  const bool upload = in[0] == "upload";
  if (!Parse(in, 1, upload ? "location since dry-run" : "since", args, error))
    return BadUsage("lotw", kLotwUsage, error);
  return upload ? LotwUpload(args) : LotwDownload(args);
}

int ClubLogCommand(const std::vector<std::string>& in) {
  if (in.empty() || in[0] != "upload") return BadUsage("clublog", kClubLogUsage, "upload?");
  ServiceArgs args;
  std::string error;
  if (!Parse(in, 1, "", args, error)) return BadUsage("clublog", kClubLogUsage, error);
  Credentials credentials;
  LogTool tool;
  KeptFieldMarks* kept = nullptr;
  std::unique_ptr<KeptFieldMarks> owner;
  if (int status = OpenForService(tool, args.log, kept, owner)) return status;
  ClubLogOptions options;
  options.url = ClubLogUrl();
  if (const char* key = std::getenv("KELVO_CLUBLOG_API")) options.apiKey = key;
  // Trailing blanks are cut for the service's callsign; the export tables below get OwnCall as the
  // setup holds it.
  options.callsign = tool.setup.ownCall.OwnCall;
  while (!options.callsign.empty() && options.callsign.back() == ' ') options.callsign.pop_back();
  // Worked out before the login is asked for: with nothing to send, neither the credentials nor
  // the service are needed.
  const std::vector<std::int32_t> numbers = ContactsNotSent(tool.log, *kept, kClubLogStatus);
  ClubLogResult r;
  if (!numbers.empty()) {
    if (!GetCredentials(kClubLogMachine, "Club Log", "e-mail", credentials)) {
      tool.CloseLog();
      return kProblem;
    }
    ExportTables tables{tool.bands, tool.countries, tool.dxcc, tool.QslLookup(),
                        tool.setup.ownCall.OwnCall};
    r = UploadToClubLog(tool.log, tables, *kept, credentials, options, numbers,
                        SystemClock().Now());
  } else {
    // An empty run is a success. Without this the test of r.ok below would not know it from a
    // failed upload.
    r.ok = true;
  }
  const bool closed = tool.CloseLog();
  for (const std::string& why : r.rejections) std::printf("rejected: %s\n", why.c_str());
  if (!args.quiet)
    std::fprintf(stderr,
                 "kelvo-log: %lld contacts sent to Club Log: %lld taken (%lld duplicates), %lld "
                 "rejected, %lld left for later\n",
                 static_cast<long long>(r.contacts), static_cast<long long>(r.accepted),
                 static_cast<long long>(r.duplicates), static_cast<long long>(r.rejected),
                 static_cast<long long>(r.later));
  if (!r.ok) {
    Complain(r.failure);
    return kProblem;
  }
  // Rejected contacts make the status 1 even though the upload itself went through: 10 sent, 9
  // taken and 1 rejected prints the reason and the summary, then returns kProblem. Contacts left
  // for later do not count as a problem.
  return closed && r.rejected == 0 ? kOk : kProblem;
}

}  // namespace kelvo
