// The statistics files CSU and ZSU as the program reads them when a
// logbook opens: the input is the two files, then contacts to count (four
// bytes each). What was read and saved must read and save the same, and
// counting contacts in and out again must leave the files as they were.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "summary/summary_files.h"
#include "summary/summary_update.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

struct Contact {
  std::size_t country;
  long cq, itu;
  int mode, band;
  bool confirmed;
};

// Saves the summary (which empties it) and gives the two files' bytes.
std::vector<std::uint8_t> Saved(LogSummary& summary, const SummaryPaths& paths) {
  fuzz::Check(SaveSummary(summary, paths).saved);
  std::vector<std::uint8_t> bytes =
      ReadWholeFile(paths.countries).value_or(std::vector<std::uint8_t>{});
  std::vector<std::uint8_t> zones =
      ReadWholeFile(paths.zones).value_or(std::vector<std::uint8_t>{});
  bytes.insert(bytes.end(), zones.begin(), zones.end());
  return bytes;
}

void Count(LogSummary& summary, const Contact& c, int delta) {
  CountryCounts* node = nullptr;
  if (c.country < summary.Countries().size()) {
    summary.SelectCountryNode(c.country);
    node = summary.CurrentCountryCounts();
  }
  CountContact(summary, node, c.cq, c.itu, c.mode, c.band, c.confirmed, delta);
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  fuzz::FuzzDir& dir = fuzz::FuzzDir::Get();
  dir.Fresh();
  dir.Write("LOG.CSU", in.Next());
  dir.Write("LOG.ZSU", in.Next());
  const SummaryPaths read{dir.Path() + "LOG.CSU", dir.Path() + "LOG.ZSU"};
  const SummaryPaths saved{dir.Path() + "SAVED.CSU", dir.Path() + "SAVED.ZSU"};

  LogSummary summary;
  LoadSummary(summary, read);
  const std::vector<std::uint8_t> first = Saved(summary, saved);
  LoadSummary(summary, saved);
  fuzz::Check(Saved(summary, saved) == first);

  std::vector<Contact> contacts;
  for (std::vector<std::uint8_t> ops = in.Rest(); contacts.size() * 4 + 4 <= ops.size();) {
    const std::uint8_t* op = ops.data() + contacts.size() * 4;
    contacts.push_back(
        {op[0], op[1] % 48, op[2] % 96, op[3] % 8, (op[3] >> 3) % 15, (op[3] & 0x80) != 0});
  }
  LoadSummary(summary, saved);
  for (const Contact& c : contacts) Count(summary, c, +1);
  for (auto c = contacts.rbegin(); c != contacts.rend(); ++c) Count(summary, *c, -1);
  fuzz::Check(Saved(summary, saved) == first);
  return 0;
}
