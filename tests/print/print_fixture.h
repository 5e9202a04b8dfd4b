// Helpers of the print tests: a logbook in a temporary directory, the
// printer setup, a job that prints into a file of that directory, and the
// printed bytes read back as pages of lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "logbook/logbook_file.h"
#include "platform/files.h"
#include "platform/notifier.h"
#include "print/print_job.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "tests/support/temp_dir.h"

namespace kelvo::print {

struct PrintFixture {
  test::TempDir dir;
  SetupData setup;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  LogBookFile log;
  RecordingNotifier notifier;

  PrintFixture() {
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, names);
    BuildModeNameList(modes, names);
    setup.printer.PaperFeed = 0;
    setup.ownCall.OwnCall = "W1XYZ";
    log.SetLogPath(dir.Path(), "TEST.KLV");
    EXPECT_TRUE(log.OpenLogBook(bands, modes, names));
  }
  ~PrintFixture() { log.CloseLogBook(); }

  std::string OutputPath() const { return dir.File("LPT1.PRN"); }
  PrinterPort Port() const { return {"LPT1", {PrinterTargetKind::File, OutputPath()}}; }
  // A job on the file destination with the fixture's printer setup.
  PrintJob Job() { return PrintJob(setup.printer, Port(), notifier); }

  void Store(EntryForm f) { ASSERT_TRUE(log.StoreQso(f, log.NextRecordNo())); }

  std::string Printed() const {
    auto bytes = ReadWholeFile(OutputPath());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // The printed lines, each without its CR LF (which every line must have).
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines;
    const std::string all = Printed();
    std::size_t at = 0;
    while (at < all.size()) {
      const std::size_t end = all.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << at;
      if (end == std::string::npos) break;
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // Page p (0-based) of the printed lines.
  std::vector<std::string> Page(int p) const {
    const auto lines = PrintedLines();
    const auto per = static_cast<std::size_t>(setup.printer.LinesPerPage);
    const std::size_t from = static_cast<std::size_t>(p) * per;
    if (from >= lines.size()) return {};
    return std::vector<std::string>(
        lines.begin() + static_cast<std::ptrdiff_t>(from),
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + per)));
  }
  int PageCount() const {
    return static_cast<int>(PrintedLines().size()) / setup.printer.LinesPerPage;
  }
};

// What a shell command line prints (pdftotext, pdfinfo, pdffonts).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A contact as the entry dialog would hand it over.
inline EntryForm Contact(const std::string& call, const std::string& remark = "") {
  EntryForm f;
  f.call = call;
  f.mode = "SSB";
  f.freq = "14.200";
  f.name = "Joe";
  f.time = "1234";
  f.date = "030594";
  f.qth = "Springfield";
  f.hisRst = "59";
  f.myRst = "57";
  f.qslSent = "N";
  f.qslReceived = "N";
  f.state = "IL";
  f.county = "Sangamon";
  f.remark = remark;
  f.country = "U.S.A.";
  f.cqZone = "04";
  f.ituZone = "08";
  return f;
}

}  // namespace kelvo::print
