// The files of other programs in tests/adif/corpus/ imported with kelvo-log
// as an operator would: every record in, exit status 0, the summary's
// lines; and the same contacts through ADIF's XML form and back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

struct ToolOutput {
  int status = -1;
  std::string out;
};

// Standard output, standard error after it.
ToolOutput KelvoLog(const test::TempDir& home, const std::string& args) {
  const std::string cmd =
      "KELVO_HOME=" + home.Path() + " " KELVO_LOG_PROGRAM " " + args + " 2>/dev/stdout";
  ToolOutput run;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(KELVO_ADIF_CORPUS))
    if (e.path().extension() == ".adi" &&
        e.path().filename().string().find(".rejected.") == std::string::npos)
      files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The records of an export without its header (which carries the time).
std::string Records(const std::string& exported) {
  const auto eoh = exported.find("<EOH>");
  return eoh == std::string::npos ? std::string() : exported.substr(eoh);
}

TEST(AdifCorpus, EveryRecordOfEachFileIsImported) {
  // What the summary says beyond the counts, for the files written here.
  const std::map<std::string, std::vector<std::string>> said = {
      {"wsjtx_log.adi",
       {"8 records: 8 imported, 0 duplicates skipped, 0 rejected, 0 warnings",
        "mode FT4 as PCK (mode group DATA): 2 contacts",
        "mode FT8 as PCK (mode group DATA): 6 contacts"}},
      {"lotw_report.adi",
       {"4 records: 4 imported, 0 duplicates skipped, 0 rejected, 0 warnings",
        "mode FT8 as PCK (mode group DATA): 1 contact"}},
      {"sat_pota_log.adi",
       {"7 records: 7 imported, 0 duplicates skipped, 0 rejected, 0 warnings",
        "2 contacts counted in no band of the statistics: no band row for 60m",
        "2 contacts counted in no band of the statistics: no band row for 70cm"}},
  };
  const std::vector<std::string> files = CorpusFiles();
  ASSERT_GE(files.size(), said.size());
  for (const std::string& file : files) {
    const std::string name = std::filesystem::path(file).filename().string();
    test::TempDir home, work;
    const std::string log = work.File("LOG.KLV");
    // A copy: the import writes its warnings beside its input.
    std::filesystem::copy_file(file, work.File(name));
    const ToolOutput run = KelvoLog(home, "import " + log + " " + work.File(name));
    EXPECT_EQ(run.status, 0) << name << ": " << run.out;
    EXPECT_EQ(run.out.find("rejected:"), std::string::npos) << name << ": " << run.out;
    if (auto it = said.find(name); it != said.end()) {
      for (const std::string& line : it->second)
        EXPECT_NE(run.out.find(line), std::string::npos) << name << ": " << line << "\n" << run.out;
    }
    const ToolOutput check = KelvoLog(home, "check " + log);
    EXPECT_EQ(check.status, 0) << name << ": " << check.out;
  }
}

// Import, export as .adx, import that into a second logbook: both export
// the same records, and LoTW's trailer made no rejected record.
TEST(AdifCorpus, TheContactsComeBackThroughAdx) {
  for (const std::string& file : CorpusFiles()) {
    const std::string name = std::filesystem::path(file).filename().string();
    test::TempDir home, work;
    std::filesystem::copy_file(file, work.File(name));
    ASSERT_EQ(KelvoLog(home, "import " + work.File("A.KLV") + " " + work.File(name)).status, 0)
        << name;
    const ToolOutput adx =
        KelvoLog(home, "export " + work.File("A.KLV") + " " + work.File("A.adx"));
    ASSERT_EQ(adx.status, 0) << name << ": " << adx.out;
    const ToolOutput back =
        KelvoLog(home, "import " + work.File("B.KLV") + " " + work.File("A.adx"));
    EXPECT_EQ(back.status, 0) << name << ": " << back.out;
    const ToolOutput a = KelvoLog(home, "export " + work.File("A.KLV") + " -");
    const ToolOutput b = KelvoLog(home, "export " + work.File("B.KLV") + " -");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_NE(Records(a.out).find("<CALL:"), std::string::npos) << name << ": " << a.out;
    EXPECT_EQ(Records(a.out), Records(b.out)) << name;
  }
}

}  // namespace
}  // namespace kelvo
