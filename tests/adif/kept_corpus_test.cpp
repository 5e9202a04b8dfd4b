// Real-shaped files of other programs (tests/adif/corpus/): imported into
// an empty logbook and exported again, every non-empty field of every
// imported record comes back byte for byte (names without regard to case).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "adif/export_adif.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

using Fields = AdifFields;

std::string KeyOf(const Fields& f) {
  auto get = [&](const char* name) { return f.count(name) ? f.at(name) : std::string(); };
  return get("CALL") + "/" + get("QSO_DATE") + "/" + get("TIME_ON");
}

TEST(KeptCorpus, EveryFieldOfEveryImportedRecordComesBack) {
  const std::filesystem::path corpus = std::string(KELVO_SOURCE_DIR) + "/tests/adif/corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if ((ext != ".adi" && ext != ".adx") || name.find(".rejected.") != std::string::npos) continue;
    SCOPED_TRACE(name);
    ++files;
    // A copy: the import writes its rejected records beside its input.
    TempDir dir;
    const std::string input = dir.File(name);
    std::filesystem::copy_file(entry.path(), input);
    const CountryList countries = SmallCountryList();
    OpenLog k;
    ASSERT_TRUE(k.Open(dir.Path()));
    const ImportResult imported = k.Import(countries, input);
    ASSERT_TRUE(imported.complete) << imported.failure;
    ASSERT_GT(imported.imported, 0);

    const DxccNumbers numbers;
    ExportTables tables{k.bands, countries, numbers, {}, ""};
    NoProgress progress;
    const std::string out = dir.File("out.adi");
    const ExportResult exported =
        ExportAdifFile(k.log, tables, out, DateTime{2024, 1, 2, 3, 4, 5}, progress);
    ASSERT_TRUE(exported.ok) << exported.failure;
    EXPECT_EQ(exported.exported, imported.imported);

    // The input's records by call, date and time, which come back exactly.
    std::map<std::string, Fields> given;
    for (const Fields& f : AdifRecordsOf(input)) given.emplace(KeyOf(f), f);
    const std::vector<Fields> back = AdifRecordsOf(out);
    ASSERT_EQ(static_cast<std::int64_t>(back.size()), imported.imported);
    std::set<std::string> seen;
    for (const Fields& e : back) {
      const std::string key = KeyOf(e);
      auto in = given.find(key);
      ASSERT_NE(in, given.end()) << key << " is no record of the input";
      EXPECT_TRUE(seen.insert(key).second) << key << " twice";
      for (const auto& [name, value] : in->second) {
        auto it = e.find(name);
        if (it == e.end())
          ADD_FAILURE() << key << ": " << name << " is missing";
        else
          EXPECT_EQ(it->second, value) << key << ": " << name;
      }
    }
  }
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace kelvo::test
