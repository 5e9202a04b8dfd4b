/*
 * Carries out the two picture commands of kelvo-log, one drawing an award map and one drawing
 * activity charts from a logbook. Both go the same way: read the arguments, settle the paper, open
 * the logbook for reading, gather the figures, close it, and only then draw to the named file. The
 * picture is made from the gathered figures, so nothing may read the contacts after the close.
 * Wrong arguments print the usage line and return a different exit code from a failed drawing.
 */
#include "tools/draw_commands.h"

#include <cstdio>

#include "maps/activity.h"
#include "maps/award_map.h"
#include "maps/coastlines.h"
#include "maps/drawing.h"
#include "maps/kept_places.h"
#include "platform/clock.h"
#include "print/pdf/paper.h"
#include "setup/decimal_text.h"
#include "tools/log_tool.h"

namespace kelvo {

namespace {

constexpr int kOk = 0, kProblem = 1, kUsage = 2;

// Returns the exit code so that a caller can report and leave in one statement.
int BadUsage(const char* command, const char* usage, const std::string& why) {
  std::fprintf(stderr, "kelvo-log %s: %s\nusage: kelvo-log %s\n", command, why.c_str(), usage);
  return kUsage;
}

// An option that was not given stays empty; for the size this means the default paper.
struct PictureArgs {
  std::vector<std::string> positional;
  std::string band, mode, size;
};

// `withSelection`: --band and --mode are taken (the map's).
bool Parse(const std::vector<std::string>& in, bool withSelection, PictureArgs& out,
           std::string& error) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string& a = in[i];
    if (a == "--quiet" || a == "-q") continue;  // a picture has no summary
    // Points to where the option's value goes, or is null when the argument isn't such an option.
    // With `withSelection` false, --band and --mode stay null and fall through to "unknown
    // option", because they begin with "-".
    std::string* value = a == "--size"                    ? &out.size
                         : withSelection && a == "--band" ? &out.band
                         : withSelection && a == "--mode" ? &out.mode
                                                          : nullptr;
    if (value != nullptr) {
      // The next argument is taken as the value whatever it looks like, even one starting with
      // "-". If an option is repeated, the last value counts.
      if (i + 1 >= in.size()) {
        error = a + " needs a value";
        return false;
      }
      *value = in[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      // A single "-" also ends up here, since only longer arguments count as options.
      out.positional.push_back(a);
    }
  }
  return true;
}

// The paper of --size, or the default one; false when --size names none.
bool PaperOf(const PictureArgs& args, print::PaperSize& paper) {
  if (args.size.empty()) {
    paper = print::DefaultPaper();
    return true;
  }
  auto named = print::PaperNamed(args.size);
  if (!named) return false;
  paper = *named;
  return true;
}

std::string DateText(const DateTime& t) {
  char text[16];
  // The remainders bound the number of digits, so a date such as 2027-01-01 takes ten characters
  // and its ending zero and fits the buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
  return text;
}

}  // namespace

int MapCommand(const std::vector<std::string>& in) {
  PictureArgs args;
  std::string error;
  if (!Parse(in, true, args, error)) return BadUsage("map", kMapUsage, error);
  if (args.positional.size() != 2)
    return BadUsage("map", kMapUsage, "a logbook and a picture file, please");
  maps::PictureOptions options;
  // Checked before the logbook is opened, so a wrong size needs no cleaning up.
  if (!PaperOf(args, options.paper))
    return BadUsage("map", kMapUsage, "--size is A4, A3 or Letter");
  LogTool tool;
  tool.LoadProgramFiles();
  // A status other than zero is passed on as the exit code.
  if (int status = tool.OpenLog(args.positional[0], LogAccess::Read)) return status;
  // The logbook brings its own band and mode tables.
  const int band = maps::BandSelection(args.band, tool.names);
  const int mode = maps::ModeSelection(args.mode, tool.names);
  // Zero stands for a name the logbook doesn't have. The check can't come before OpenLog, which
  // brings the names, so the logbook must be closed before leaving. If both are wrong, the band is
  // the one reported.
  if (band == 0 || mode == 0) {
    tool.CloseLog();
    return BadUsage("map", kMapUsage,
                    band == 0 ? "--band " + args.band + ": the logbook has no such band"
                              : "--mode " + args.mode + ": the logbook has no such mode");
  }
  // Must come before BuildAwardMap, which works from the summary.
  tool.LoadStatistics();
  const maps::GeoPoint home{DecimalValue(tool.setup.switches.Latitude),
                            DecimalValue(tool.setup.switches.Longitude)};
  // The callback reads contacts from the open logbook for a band and mode, so the map has to be
  // complete before CloseLog.
  const maps::AwardMap map =
      maps::BuildAwardMap(tool.countries, tool.summary, home, tool.setup.ownCall.OwnCall, band,
                          mode, [&tool](int b, int m) {
                            return maps::KeptGridContacts(tool.log, tool.bands, tool.names, b, m);
                          });
  tool.CloseLog();
  const maps::CoastlineResult coast = maps::LoadCoastlines(maps::LowCoastFile());
  // Missing coastlines are reported, but the map is still drawn and the command can still succeed.
  if (!coast.error.empty()) Complain("the map has no coastlines: " + coast.error);
  SystemClock clock;
  // The picture's format follows from the name of the output file; there is no option for it.
  options.format = maps::FormatForName(args.positional[1]);
  options.date = DateText(clock.Now());
  error = maps::DrawAwardMapFile(map, coast.coast, tool.names, options, args.positional[1]);
  if (!error.empty()) {
    Complain(args.positional[1] + ": " + error);
    return kProblem;
  }
  return kOk;
}

int ChartCommand(const std::vector<std::string>& in) {
  PictureArgs args;
  std::string error;
  if (!Parse(in, false, args, error)) return BadUsage("chart", kChartUsage, error);
  if (args.positional.size() != 2)
    return BadUsage("chart", kChartUsage, "a logbook and a picture file, please");
  maps::PictureOptions options;
  if (!PaperOf(args, options.paper))
    return BadUsage("chart", kChartUsage, "--size is A4, A3 or Letter");
  LogTool tool;
  // Asks for the setup files only; unlike the map, the charts use neither the country list nor the
  // statistics.
  tool.LoadProgramFiles(ProgramFiles::Setup);
  if (int status = tool.OpenLog(args.positional[0], LogAccess::Read)) return status;
  // Goes through the contacts, so it must be done before the logbook is closed. The own call and
  // the band and mode names are still used afterwards.
  const maps::ActivityFigures figures = maps::CountActivity(tool.log, tool.bands, tool.names);
  tool.CloseLog();
  SystemClock clock;
  options.format = maps::FormatForName(args.positional[1]);
  options.date = DateText(clock.Now());
  error = maps::DrawActivityChartsFile(figures, tool.setup.ownCall.OwnCall, tool.names, options,
                                       args.positional[1]);
  // An empty text means that the picture was written; otherwise it holds the reason, shown with
  // the file's name.
  if (!error.empty()) {
    Complain(args.positional[1] + ": " + error);
    return kProblem;
  }
  return kOk;
}

}  // namespace kelvo
