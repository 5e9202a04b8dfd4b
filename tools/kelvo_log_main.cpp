// kelvo-log: the logbook without the screen.
//   kelvo-log export LOG.KLV [OUT.adi|OUT.adx|-]
//   kelvo-log import LOG.KLV IN.adi|IN.adx [--confirmations] [--eqsl] [--mode FOREIGN=NAME]...
//   kelvo-log check LOG.KLV
//   kelvo-log rebuild LOG.KLV
//   kelvo-log stats LOG.KLV [--json]
//   kelvo-log lotw upload LOG.KLV [--location NAME] [--since DATE] [--dry-run]
//   kelvo-log lotw download LOG.KLV [--since DATE]
//   kelvo-log clublog upload LOG.KLV
//   kelvo-log listen LOG.KLV [--udp HOST:PORT]
//   kelvo-log map LOG.KLV OUT.pdf|OUT.png [--band 20] [--mode CW] [--size A4|A3|Letter]
//   kelvo-log chart LOG.KLV OUT.pdf|OUT.png [--size A4|A3|Letter]
//   kelvo-log --help | --version
// -q/--quiet, before the command or among its arguments, leaves out the
// summary and the progress bar. Exit status: 0 done, 1 a problem found, 2 bad usage.
// map and chart are run by the helper kelvo-log-draw, lotw and clublog by
// kelvo-log-services (see helper_programs.h).
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "adif/adif_text.h"
#include "adif/export_adif.h"
#include "adif/import_adif.h"
#include "adif/logbook_check.h"
#include "logbook/operation_marker.h"
#include "platform/clock.h"
#include "platform/version.h"
#include "summary/log_statistics.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_files.h"
#include "tools/draw_commands.h"
#include "tools/helper_programs.h"
#include "tools/log_stats.h"
#include "tools/log_tool.h"
#include "tools/terminal_progress.h"
#include "wsjtx/wsjtx_session.h"

namespace kelvo {
namespace {

// Exit statuses of the program; what a command returns goes out of main unchanged.
constexpr int kOk = 0, kProblem = 1, kUsage = 2;

// A command runs here, or is run by the helper program `helper`.
struct Command {
  const char* name;
  // Printed after "kelvo-log", so it starts with the command's name; a second form of the same
  // command brings its own line break, indent and program name.
  const char* usage;
  const char* help;
  // Null where helper is set: main hands such a command over before it would call this.
  int (*run)(const std::vector<std::string>& args);
  const char* helper = nullptr;
};

// Declared ahead because the table below holds their addresses.
int Export(const std::vector<std::string>& args);
int Import(const std::vector<std::string>& args);
int Check(const std::vector<std::string>& args);
int Rebuild(const std::vector<std::string>& args);
int Stats(const std::vector<std::string>& args);
int Listen(const std::vector<std::string>& args);

// The one list of commands: main finds the command to run in it, Usage prints it in this order and
// BadUsage takes the usage line from it. An entry needs either run or helper set; the order
// matters to the usage text alone.
const Command kCommands[] = {
    {"export", "export LOG.KLV [OUT.adi|OUT.adx|-]",
     "Writes every contact not marked deleted as an ADIF record, to OUT.adi, to\n"
     "OUT.adx in ADIF's XML form, or to standard output (no file, or -). A contact\n"
     "whose stored date or time is none (30 February) is left out and named; one\n"
     "at 24:MM is written as 00:MM of the next day and named.",
     Export},
    {"import", "import LOG.KLV IN.adi|IN.adx [--confirmations] [--eqsl] [--mode FOREIGN=NAME]...",
     "Appends the records of IN.adi (IN.adx: ADIF's XML form) as contacts (LOG.KLV\n"
     "is created when missing), with the field checks, the country lookup and the\n"
     "statistics of \"Merge Log\". A record matching a contact already in the\n"
     "logbook (call, date, time to the minute, band, mode) is skipped as a\n"
     "duplicate. Rejected records are written verbatim, with the reasons, to\n"
     "IN.rejected.adi. A mode none of the logbook's names is taken by its ADIF\n"
     "mode group: PHONE and IMAGE as SSB, CW as CW, DATA (FT8, FT4, PSK31 ...) as\n"
     "PCK; ADIFMODE.TXT in the program directory and --mode change that.\n"
     "  --confirmations    a duplicate that is confirmed (QSL_RCVD or LOTW_QSL_RCVD\n"
     "                     is Y or V) sets the QSL-received flag of the contact it\n"
     "                     matches\n"
     "  --eqsl             EQSL_QSL_RCVD Y counts as confirmed too\n"
     "  --mode FT8=RTTY    takes the foreign mode FT8 as the logbook's mode RTTY;\n"
     "                     --mode DATA=RTTY does so for the whole group",
     Import},
    {"check", "check LOG.KLV",
     "Validates the logbook: header, file sizes, records and remark references, and\n"
     "the statistics files against a fresh count. Prints what is wrong; changes\n"
     "nothing. Figures beyond what a statistics file can hold (32767) and statistics\n"
     "that lag behind for a reason the program mends (a stale stamp, the logbook\n"
     "open in another program) are told as such.",
     Check},
    {"rebuild", "rebuild LOG.KLV", "Rebuilds the statistics files from the contacts.", Rebuild},
    {"stats", "stats LOG.KLV [--json]",
     "Contacts, countries, CQ and ITU zones worked and confirmed, overall and per\n"
     "band and mode, as the statistics windows count them: counted afresh from the\n"
     "contacts when the statistics files cannot be taken as they are. Writes nothing.",
     Stats},
    {"lotw",
     "lotw upload LOG.KLV [--location NAME] [--since DATE] [--dry-run]\n"
     "  kelvo-log lotw download LOG.KLV [--since DATE]",
     "upload: the contacts not yet sent to LoTW (of DATE or later) are signed and\n"
     "uploaded by TQSL (Debian's trustedqsl) as the station location NAME (else\n"
     "KELVO_LOTW_LOCATION); what TQSL took is marked as sent. --dry-run only counts.\n"
     "download: the confirmations since the last report (or since DATE) are fetched\n"
     "from LoTW and set the QSL-received flag of the contacts they match; prints\n"
     "what they changed for DXCC, WAZ and ITU. The login comes from ~/.netrc\n"
     "(machine lotw.arrl.org), else it is asked for.",
     nullptr, kServicesHelper},
    {"clublog", "clublog upload LOG.KLV",
     "Sends the contacts not yet sent to Club Log, one at a time, and marks each one\n"
     "Club Log took. The login (e-mail and application password) comes from\n"
     "~/.netrc (machine clublog.org), else it is asked for; the API key from\n"
     "KELVO_CLUBLOG_API.",
     nullptr, kServicesHelper},
    {"listen", "listen LOG.KLV [--udp HOST:PORT]",
     "Logs the contacts that WSJT-X (or JTDX, MSHV, JS8Call) reports over UDP as they\n"
     "are made, with the country lookup, duplicate check and statistics of a saved\n"
     "contact, one line each on standard output; needed CQ callers are lit up in the\n"
     "client's window. Ends on SIGINT or SIGTERM once the last contact is stored.\n"
     "A contact the logbook cannot take is kept in LOG.pending.adi to import.\n"
     "  --udp HOST:PORT    where to listen (default 127.0.0.1:2237, or KELVO_WSJTX);\n"
     "                     a multicast group such as 224.0.0.73:2237 is joined",
     Listen},
    {"map", kMapUsage,
     "Draws the award map: the world around the station's own position (Personal\n"
     "setup), every country of the country list coloured confirmed, worked or\n"
     "needed on the band and mode chosen (every band and mode when not chosen), as a\n"
     "PDF page or, for a name ending in .png, a PNG picture. The paper is --size,\n"
     "else KELVO_PAPER, else the system's.",
     nullptr, kDrawHelper},
    {"chart", kChartUsage,
     "Draws the activity charts: contacts per year by band, contacts per mode, and\n"
     "the countries worked and confirmed over time.",
     nullptr, kDrawHelper},
};

// To standard output when asked for with --help, else to standard error.
int Usage(std::FILE* to = stderr) {
  std::fprintf(to, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  kelvo-log %s\n", c.usage);
  std::fprintf(to,
               "  kelvo-log -h | --help | --version\n"
               "Every command takes\n"
               "  -q, --quiet        no summary on standard error and no progress bar\n"
               "  -h, --help         what the command does\n");
  // Also returned for --help, where main ignores it and exits with 0.
  return kUsage;
}

// Prints the reason and the command's own usage line, and returns 2 so that a command can end with
// this call. The name has to be one of kCommands: for any other nothing is printed.
int BadUsage(const char* command, const std::string& why) {
  for (const Command& c : kCommands)
    if (std::strcmp(c.name, command) == 0)
      std::fprintf(stderr, "kelvo-log %s: %s\nusage: kelvo-log %s\n", command, why.c_str(),
                   c.usage);
  return kUsage;
}

// Splits arguments into positional ones and options; false on an option
// the command does not know.
struct Args {
  std::vector<std::string> positional;
  // Empty means not given; ParseArgs refuses an empty value.
  std::string udp;
  bool confirmations = false;
  bool eqsl = false;
  bool json = false;
  bool quiet = false;
  ModeOverrides modes;
};

// Walks the arguments once, so options and positional ones may be mixed in any order. An option
// missing from allowed ends up as unknown, while -q/--quiet needs no listing. On false, error
// holds the reason and out may be half filled.
bool ParseArgs(const char* command, const std::vector<std::string>& in, Args& out,
               std::initializer_list<const char*> allowed, std::string& error) {
  auto allows = [&](const char* option) {
    for (const char* a : allowed)
      if (std::strcmp(a, option) == 0) return true;
    return false;
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string& a = in[i];
    if (a == "--quiet" || a == "-q") {
      out.quiet = true;
    } else if (a == "--confirmations" && allows("--confirmations")) {
      out.confirmations = true;
    } else if ((a == "--udp" || a.rfind("--udp=", 0) == 0) && allows("--udp")) {
      // The value is the next argument or what follows the = sign, cut after the 6 characters of
      // --udp=. A --udp that ends the line gives an empty value, refused below just as --udp= is;
      // ++i keeps the value from being read again as an argument.
      out.udp = a == "--udp" ? (i + 1 < in.size() ? in[++i] : "") : a.substr(6);
      if (out.udp.empty()) {
        error = "--udp takes HOST:PORT, such as --udp 127.0.0.1:2237";
        return false;
      }
    } else if (a == "--eqsl" && allows("--eqsl")) {
      out.eqsl = true;
    } else if (a == "--json" && allows("--json")) {
      out.json = true;
    } else if ((a == "--mode" || a.rfind("--mode=", 0) == 0) && allows("--mode")) {
      // The same two spellings, cut after 7 characters for --mode=; the option may be repeated,
      // each use adding one mapping.
      std::string value = a == "--mode" ? (i + 1 < in.size() ? in[++i] : "") : a.substr(7);
      std::pair<std::string, std::string> mapping;
      if (!ParseModeOverride(value, mapping)) {
        error = "--mode takes FOREIGN=NAME, such as --mode FT8=RTTY or --mode DATA=RTTY";
        return false;
      }
      out.modes.push_back(mapping);
    } else if (a.size() > 1 && a[0] == '-') {  // "-" alone is standard output
      error = "unknown option " + a;
      return false;
    } else {
      out.positional.push_back(a);
    }
  }
  (void)command;
  return true;
}

// Writes the logbook as ADIF to a file or to standard output. Notes and summary go to standard
// error, so that they do not mix with ADIF text on standard output.
int Export(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("export", in, args, {}, error)) return BadUsage("export", error);
  if (args.positional.empty() || args.positional.size() > 2)
    return BadUsage("export", "which logbook?");
  LogTool tool;
  tool.LoadProgramFiles();
  // A nonzero value is itself the exit status, and the command ends with it.
  if (int status = tool.OpenLog(args.positional[0], LogAccess::Read)) return status;
  ExportTables tables{tool.bands, tool.countries, tool.dxcc, tool.QslLookup(),
                      tool.setup.ownCall.OwnCall};
  // The header's CREATED_TIMESTAMP is UTC.
  SystemUtcClock clock;
  TerminalProgress progress("export", args.quiet);
  // A second name of - means the same as no second name.
  const bool toFile = args.positional.size() == 2 && args.positional[1] != "-";
  ExportResult result =
      toFile ? ExportAdifFile(tool.log, tables, args.positional[1], clock.Now(), progress)
             : ExportAdif(tool.log, tables, STDOUT_FILENO, clock.Now(), progress);
  progress.Clear();
  tool.CloseLog();
  if (!result.ok) {
    Complain("export failed: " + result.failure);
    return kProblem;
  }
  // Contacts left out or corrected are named even when quiet.
  for (const std::string& note : result.notes) Complain(note);
  // The notes may be fewer than the contacts they stand for: with 25 left out, 3 corrected and 20
  // notes this says "and 8 more".
  if (result.leftOut + result.corrected > static_cast<std::int64_t>(result.notes.size()))
    Complain("and " +
             std::to_string(result.leftOut + result.corrected -
                            static_cast<std::int64_t>(result.notes.size())) +
             " more");
  if (args.quiet) return kOk;
  std::fprintf(stderr, "kelvo-log: %lld contacts exported (%lld marked deleted left out",
               static_cast<long long>(result.exported), static_cast<long long>(result.deleted));
  if (result.leftOut > 0)
    std::fprintf(stderr, ", %lld left out for a date or time that is none",
                 static_cast<long long>(result.leftOut));
  if (result.corrected > 0)
    std::fprintf(stderr, ", %lld with the time corrected",
                 static_cast<long long>(result.corrected));
  std::fprintf(stderr, ")\n");
  return kOk;
}

void PrintNote(const std::string& input, const ImportNote& note) {
  std::fprintf(stderr, "%s:%lld: %s%s\n", input.c_str(), static_cast<long long>(note.line),
               note.rejected ? "rejected: " : "warning: ", note.text.c_str());
}

// Prints the first few warnings and rejections of each kind as they
// arise, the bar cleared first; the rest are told by Unshown.
class PrintingListener : public ImportListener {
 public:
  // Keeps a reference to the bar, which therefore has to outlive the listener.
  PrintingListener(TerminalProgress& progress, std::string input)
      : progress_(progress), input_(std::move(input)) {}
  void Note(const ImportNote& note) override {
    // The digest decides which notes are shown; those it does not take are left to the counts that
    // Unshown prints after the import.
    if (!digest_.Take(note)) return;
    progress_.Clear();
    PrintNote(input_, note);
  }
  // What was not shown, a line a kind; every note is in `reportPath`.
  void Unshown(const std::string& reportPath) const {
    for (const ImportNoteDigest::NotShown& k : digest_.Unshown()) {
      std::fprintf(stderr, "kelvo-log: %lld more %s like this one, not shown:\n",
                   static_cast<long long>(k.count), k.first.rejected ? "rejections" : "warnings");
      PrintNote(input_, k.first);
    }
    if (digest_.OthersUnshown() > 0)
      std::fprintf(stderr, "kelvo-log: %lld more notes of other kinds, not shown\n",
                   static_cast<long long>(digest_.OthersUnshown()));
    // The report is named only when something was held back and there is a path to name.
    if ((!digest_.Unshown().empty() || digest_.OthersUnshown() > 0) && !reportPath.empty())
      std::fprintf(stderr, "kelvo-log: every warning and rejection is in %s\n", reportPath.c_str());
  }

 private:
  TerminalProgress& progress_;
  std::string input_;
  ImportNoteDigest digest_;
};

// Prints the counts on one line, then those of ImportSummaryLines. The newly confirmed count
// appears just when --confirmations was given, and a single rejection is enough for the report to
// be called one of rejections rather than of warnings.
void PrintImportSummary(const ImportResult& r, bool confirmations) {
  std::fprintf(stderr, "kelvo-log: %lld records: %lld imported, %lld duplicates skipped",
               static_cast<long long>(r.records), static_cast<long long>(r.imported),
               static_cast<long long>(r.duplicates));
  if (confirmations)
    std::fprintf(stderr, " (%lld newly confirmed)", static_cast<long long>(r.confirmed));
  std::fprintf(stderr, ", %lld rejected, %lld warnings", static_cast<long long>(r.rejected),
               static_cast<long long>(r.warnings));
  if (!r.reportPath.empty())
    std::fprintf(stderr,
                 r.rejected > 0 ? "; rejected records and reasons in %s" : "; warnings in %s",
                 r.reportPath.c_str());
  std::fprintf(stderr, "\n");
  for (const std::string& line : ImportSummaryLines(r))
    std::fprintf(stderr, "kelvo-log: %s\n", line.c_str());
}

// Appends an ADIF file to the logbook. The arguments and the input file are checked first, then
// the mode mappings are gathered, then ImportAdif does the work, and the log is closed before the
// outcome is told.
int Import(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("import", in, args, {"--confirmations", "--eqsl", "--mode"}, error))
    return BadUsage("import", error);
  if (args.positional.size() != 2) return BadUsage("import", "a logbook and an ADIF file, please");
  LogTool tool;
  tool.LoadProgramFiles();
  // Tested before the logbook is opened, because WriteOrCreate may create it: a mistyped ADIF name
  // leaves no new logbook behind.
  if (access(args.positional[1].c_str(), R_OK) != 0) {
    Complain("cannot read " + args.positional[1]);
    return kProblem;
  }
  if (int status = tool.OpenLog(args.positional[0], LogAccess::WriteOrCreate)) return status;
  tool.LoadStatistics();
  // Each NAME has to be one of the modes numbered 1 to kModeCount, compared without regard to
  // case, so FT8=rtty is as good as FT8=RTTY. One unknown name closes the log and ends the command
  // before the import starts.
  for (const auto& [foreign, name] : args.modes) {
    bool known = false;
    for (int m = 1; m <= kModeCount; ++m)
      known = known || UpperCased(tool.modes.Name(m)) == UpperCased(name);
    if (!known) {
      tool.CloseLog();
      return BadUsage("import", "--mode " + foreign + "=" + name + ": " + name +
                                    " is not one of the logbook's modes");
    }
  }
  SummaryContext counting = tool.Counting();
  ImportContext ctx{tool.log, counting, tool.modes, tool.dxcc, tool.QslLookup()};
  ImportOptions options;
  options.confirmations = args.confirmations;
  // The command line's mappings first, then the mapping file's: the first
  // of a name wins.
  options.overrides = args.modes;
  std::vector<int> badLines;
  for (auto& mapping : LoadModeMappings(tool.programDirectory, &badLines)) {
    bool known = false;
    for (int m = 1; m <= kModeCount; ++m)
      known = known || UpperCased(tool.modes.Name(m)) == UpperCased(mapping.second);
    // Unlike one from the command line, an unknown name in the mapping file is told and does not
    // end the import.
    if (!known)
      Complain(std::string(kModeMappingFile) + ": " + mapping.first + "=" + mapping.second + ": " +
               mapping.second + " is not one of the logbook's modes (passed over)");
    options.overrides.push_back(std::move(mapping));
  }
  for (int line : badLines)
    Complain(std::string(kModeMappingFile) + ":" + std::to_string(line) +
             ": not a mapping FOREIGN=NAME (ignored)");
  options.eqslConfirms = args.eqsl;
  TerminalProgress progress("import", args.quiet);
  PrintingListener listener(progress, args.positional[1]);
  ImportResult r = ImportAdif(ctx, args.positional[1], options, progress, &listener);
  progress.Clear();
  // Closed whatever came of the import; the result is kept so that the summary still appears when
  // closing fails.
  const bool closed = tool.CloseLog();
  if (!args.quiet) PrintImportSummary(r, args.confirmations);
  // Not tied to --quiet, unlike the summary: notes held back are told either way.
  listener.Unshown(r.reportPath);
  if (!r.complete) {
    Complain("import stopped: " + r.failure);
    return kProblem;
  }
  if (!closed) {
    Complain("could not write the statistics of " + args.positional[0]);
    return kProblem;
  }
  // A complete import with rejected records still ends with 1; warnings and duplicates leave it at
  // 0.
  return r.rejected > 0 ? kProblem : kOk;
}

// Checks in two stages that add to one result: first the files as such, then, if the logbook
// exists and opens, its contents and a fresh count against the stored statistics. The findings are
// printed at the end on standard output, and problems alone decide the exit status.
int Check(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("check", in, args, {}, error)) return BadUsage("check", error);
  if (args.positional.size() != 1) return BadUsage("check", "which logbook?");
  const std::string& path = args.positional[0];
  LogCheckResult result;
  CheckLogBookFiles(path, result);
  LogTool tool;
  tool.LoadProgramFiles();
  if (FileExists(path)) {
    StderrNotifier quiet;  // the version problem is already listed
    std::string dir, name;
    SplitPath(path, dir, name);
    tool.log.SetLogPath(dir, name);
    if (tool.log.OpenLogBookForReading(tool.bands, tool.modes, tool.names)) {
      // The bytes are read once and used twice: to fill tool.summary and to find whether the
      // stored figures call for a recount.
      const SummaryFileBytes files = ReadSummaryFiles(SummaryPathsOf(tool.log));
      LoadSummaryFiles(tool.summary, files);
      const StoredStatistics stored{tool.summary, ReasonToRecount(tool.log, tool.summary, files),
                                    LogBookFile::OpenForWritingElsewhere(path)};
      // The recount goes into a summary of its own, because tool.summary holds the stored figures
      // it is compared with.
      LogSummary fresh;
      SummaryContext counting{fresh,      tool.countries, tool.lookup, tool.chooser,
                              tool.bands, tool.names,     tool.checks};
      TerminalProgress progress("check", args.quiet);
      CheckLogBookContents(tool.log, stored, counting, progress, result);
      progress.Clear();
      tool.log.CloseLogBook();
    } else {
      // CannotOpen brings no further reason; the other failures add theirs after a colon.
      const OpenFailure failure = tool.log.LastOpenFailure();
      result.problems.push_back("cannot open " + path +
                                (failure == OpenFailure::CannotOpen
                                     ? std::string()
                                     : ": " + OpenFailureReason(failure, tool.log.RefusedLink())));
    }
  }
  // The problems and notes quote names from damaged files.
  for (const std::string& p : result.problems)
    std::printf("%s: %s\n", path.c_str(), WithoutControls(p).c_str());
  // A logbook with notes alone still gets the "no problems" line and status 0.
  for (const std::string& n : result.notes)
    std::printf("%s: note: %s\n", path.c_str(), WithoutControls(n).c_str());
  if (result.problems.empty())
    std::printf("%s: no problems (%lld contacts, %lld marked deleted)\n", path.c_str(),
                static_cast<long long>(result.contacts), static_cast<long long>(result.deleted));
  return result.problems.empty() ? kOk : kProblem;
}

// Counts the statistics afresh and writes them. The steps depend on each other: the country list
// has to be complete before the count, and the log closed before EndLogOperation is called.
int Rebuild(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("rebuild", in, args, {}, error)) return BadUsage("rebuild", error);
  if (args.positional.size() != 1) return BadUsage("rebuild", "which logbook?");
  LogTool tool;
  // The logbook opens while the country list is decoded.
  tool.LoadProgramFiles(ProgramFiles::AllCountriesAside);
  // ByCaller leaves the missing remarks to this function, which tells them through
  // TellMissingRemarks after the count.
  if (int status =
          tool.OpenLog(args.positional[0], LogAccess::Write, LogTool::RemarksTold::ByCaller))
    return status;
  // Waits for the list that AllCountriesAside left decoding; the count below needs it whole.
  tool.AwaitCountries();
  SummaryContext counting = tool.Counting();
  TerminalProgress progress("rebuild", args.quiet);
  const SummaryPaths paths = SummaryPathsOf(tool.log);
  SummarySaveResult saved;
  WrittenSummaryFiles written;
  // Files written here are only stamped at the close; a failed save is
  // tried again there.
  const bool rebuilt = RebuildSummary(tool.log, paths, counting, progress, saved, &written) ==
                       RebuildResult::Rebuilt;
  progress.Clear();
  // Found by the count on its way through the contacts.
  tool.TellMissingRemarks();
  // Taken while the log is still open, for use after the close.
  const std::string logPath = tool.log.LogPath();
  // A failed rebuild passes null, which leaves the writing to CloseLog. So a failed first save
  // followed by a good close still ends with 0.
  if (!tool.CloseLog(rebuilt ? &written : nullptr)) {
    Complain("could not write the statistics files of " + args.positional[0]);
    return kProblem;
  }
  // The statistics match the contacts again.
  EndLogOperation(logPath);
  if (!args.quiet)
    std::fprintf(stderr, "kelvo-log: statistics of %s rebuilt\n", args.positional[0].c_str());
  return kOk;
}

int Stats(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("stats", in, args, {"--json"}, error)) return BadUsage("stats", error);
  if (args.positional.size() != 1) return BadUsage("stats", "which logbook?");
  LogTool tool;
  tool.LoadProgramFiles(ProgramFiles::Setup);
  if (int status = tool.OpenLog(args.positional[0], LogAccess::Read)) return status;
  tool.LoadStatistics();
  const LogStats stats = ComputeLogStats(tool.summary, tool.bands, tool.modes);
  tool.CloseLog();
  std::fputs((args.json ? StatsJson(stats, args.positional[0]) : StatsText(stats)).c_str(), stdout);
  return kOk;
}

// Set by SIGINT and SIGTERM; the handler wakes the loop through the
// eventfd, which a handler may write.
volatile std::sig_atomic_t g_stop = 0;
// Set in Listen before the handler is installed; -1 until then.
int g_wakeFd = -1;

// Runs as a signal handler, so it does nothing but set a flag and call write, which is
// async-signal-safe. The flag ends the loop in Listen; the write ends its poll, even if the signal
// comes between the test of the flag and the poll.
void StopListening(int) {
  g_stop = 1;
  const std::uint64_t one = 1;
  // An eventfd takes 8 bytes and adds them to its counter. The empty branch uses up the result, as
  // the handler has no way to report a failure.
  if (write(g_wakeFd, &one, sizeof one) < 0) {
  }
}

// Milliseconds on a clock that does not jump when the system time is set; good for differences,
// not as a time of day.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Stores contacts as they are reported until SIGINT or SIGTERM. The setup order matters: the
// eventfd, the signal handlers that write to it, the listener, then the logbook. After that a
// single loop feeds datagrams from the listener to the session and prints what comes of them.
int Listen(const std::vector<std::string>& in) {
  Args args;
  std::string error;
  if (!ParseArgs("listen", in, args, {"--udp"}, error)) return BadUsage("listen", error);
  if (args.positional.size() != 1) return BadUsage("listen", "which logbook?");
  // --udp comes before the environment variable; getenv gives null when that is unset, and
  // ParseWsjtxSetting gets it as it is.
  const WsjtxSetting setting =
      ParseWsjtxSetting(args.udp.empty() ? std::getenv(kWsjtxVariable) : args.udp.c_str());
  if (!setting.error.empty()) return BadUsage("listen", setting.error);
  if (!setting.endpoint) return BadUsage("listen", "KELVO_WSJTX=off: nowhere to listen");
  // Nonblocking, because the loop also reads it after a poll that timed out, when the counter is 0
  // and a blocking read would hang.
  g_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = StopListening;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  const int wakeFd = g_wakeFd;
  // The callback adds to the same eventfd as the signal handler, so one poll waits for the
  // listener and for signals.
  WsjtxListener::Opened opened = WsjtxListener::Open(*setting.endpoint, [wakeFd] {
    const std::uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
    }
  });
  // The address first: one that cannot be had leaves the logbook untouched.
  if (!opened.listener) {
    Complain(opened.error);
    return kProblem;
  }
  WsjtxListener& listener = *opened.listener;
  LogTool tool;
  tool.LoadProgramFiles();
  if (int status = tool.OpenLog(args.positional[0], LogAccess::WriteOrCreate)) return status;
  tool.LoadStatistics();
  // Contacts an earlier run could not store are pointed out here, not imported.
  const std::string pending = PendingPathFor(tool.log.LogPath());
  if (FileExists(pending))
    Complain("contacts from an earlier run wait in " + pending + ": kelvo-log import " +
             args.positional[0] + " " + pending);
  if (!args.quiet)
    std::fprintf(stderr, "kelvo-log: listening on %s for WSJT-X\n",
                 (setting.endpoint->host + ":" + std::to_string(listener.Port())).c_str());
  SpotList spots;
  // The session gets its clock in whole seconds (1999 ms counts as 1) and sends through the
  // listener, captured by reference; the listener is declared earlier and so outlives the session.
  WsjtxSession session(
      WsjtxLogContext{tool.log, tool.summary, tool.countries, tool.bands, tool.modes, tool.names,
                      tool.dxcc, LoadModeMappings(tool.programDirectory)},
      spots, [] { return SteadyMs() / 1000; },
      [&listener](std::string_view bytes, const WsjtxPeer& to) { listener.Send(bytes, to); });
  // Turns to kProblem with the first contact that is not stored and stays there, while listening
  // goes on.
  int status = kOk;
  auto report = [&](const std::vector<LoggedContact>& logged) {
    for (const LoggedContact& c : logged) {
      std::printf("%s\n", WithoutControls(LoggedText(c, "\xe2\x80\x94")).c_str());
      if (!c.stored) status = kProblem;
    }
    // Flushed after each batch, because standard output into a pipe or file is fully buffered and
    // the lines would otherwise show up late.
    std::fflush(stdout);
  };
  while (!g_stop) {
    const std::int64_t due = session.NextDueMs();
    // A negative due time means nothing is waiting. Something due in 250 ms gives a wait of 250,
    // something overdue 0, and a due time 5 s ahead is cut to 1000 by the min below.
    const std::int64_t wait = due < 0 ? 1000 : std::max<std::int64_t>(0, due - SteadyMs());
    pollfd p{wakeFd, POLLIN, 0};
    // The result is not looked at: after a timeout, a wake-up or an interruption the same steps
    // follow and g_stop is tested again.
    poll(&p, 1, static_cast<int>(std::min<std::int64_t>(wait, 1000)));
    std::uint64_t count = 0;
    // Sets the counter back to 0, however many wake-ups it gathered. This comes before
    // listener.Take(), so a wake-up written in between makes the next poll return at once rather
    // than being lost.
    if (read(wakeFd, &count, sizeof count) < 0) {
    }
    for (const WsjtxDatagram& d : listener.Take()) session.Take(d, SteadyMs());
    report(session.Poll(SteadyMs()));
  }
  // What arrived before the signal is stored, a QSO Logged without waiting
  // for its twin any longer.
  for (const WsjtxDatagram& d : listener.Take()) session.Take(d, SteadyMs());
  // The clock is given kWaitMs ahead, so that a wait begun just now counts as over.
  report(session.Poll(SteadyMs() + ContactPairing::kWaitMs));
  session.ClearHighlights();
  const WsjtxCounts& counts = session.Counts();
  if (!args.quiet && counts.refused + counts.noContact > 0)
    std::fprintf(stderr,
                 "kelvo-log: %llu datagrams were no WSJT-X message, %llu messages held no "
                 "contact; they were ignored\n",
                 static_cast<unsigned long long>(counts.refused),
                 static_cast<unsigned long long>(counts.noContact));
  // Closed after the last report, as that Poll may still store contacts.
  if (!tool.CloseLog()) {
    Complain("could not write the statistics of " + args.positional[0]);
    return kProblem;
  }
  return status;
}

}  // namespace
}  // namespace kelvo

// Sorts out the global options, finds the command and either runs it here or hands the untouched
// argv to its helper. RunHelper returns just on failure, and its 1 is then the exit status.
int main(int argc, char** argv) {
  using namespace kelvo;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Options before the command: -q/--quiet goes on to the command.
  std::vector<std::string> leading;
  while (!args.empty() && (args[0] == "--quiet" || args[0] == "-q")) {
    leading.push_back(args[0]);
    args.erase(args.begin());
  }
  if (args.empty()) return Usage();
  if (args[0] == "--help" || args[0] == "-h") {
    Usage(stdout);
    return kOk;
  }
  if (args[0] == "--version") {
    std::printf("kelvo %s\n", ProgramVersion());
    return kOk;
  }
  for (const Command& c : kCommands) {
    if (args[0] != c.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked for ahead of the hand-over, so help for map or lotw works without starting the
    // helper.
    for (const std::string& a : rest)
      if (a == "--help" || a == "-h") {
        std::printf("usage: kelvo-log %s\n%s\n", c.usage, c.help);
        return kOk;
      }
    // The helper takes the command line as it is and reads it as here.
    if (c.helper != nullptr) return RunHelper(c.helper, argv);
    // -q check A.KLV reaches Check as A.KLV -q, which ParseArgs reads the same in either place.
    rest.insert(rest.end(), leading.begin(), leading.end());
    return c.run(rest);
  }
  // A lone - is reported as an unknown command, not as an option.
  if (args[0].size() > 1 && args[0][0] == '-')
    std::fprintf(stderr, "kelvo-log: unknown option %s\n", args[0].c_str());
  else
    std::fprintf(stderr, "kelvo-log: no command %s\n", args[0].c_str());
  return Usage();
}
