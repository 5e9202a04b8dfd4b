// The country list as the program reads it from DXCC.LST, and the lookups
// over it: the input is the file, then calls (one a line) to look up.
// Every prefix search is held against a plain walk of all ranges, and the
// list written back must read as the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

// The ranges holding the key, by walking every one.
std::size_t PlainCount(const CountryList& list, std::string_view key) {
  std::size_t n = 0;
  for (const Country& c : list.Countries())
    for (const PrefixRange& r : c.ranges) n += r.from <= key && key <= r.to;
  return n;
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  const std::vector<std::uint8_t> file = in.Next();
  CountryList list = DecodeCountryList(file);
  const std::vector<std::uint8_t> written = EncodeCountryList(list);
  fuzz::Check(EncodeCountryList(DecodeCountryList(written)) == written);

  const std::string calls = in.NextText();
  CountryLookupState state;
  CountryCandidates candidates;
  fuzz::FirstCandidate chooser;
  for (const std::string& call : fuzz::Lines(calls)) {
    const std::string key = LookupKey(call);
    fuzz::Check(key.size() <= 4);
    const std::size_t found = FindCandidates(list, key, candidates);
    fuzz::Check(found == PlainCount(list, key));
    fuzz::Check(found == list.RangesContaining(key).size());
    LookupByPrefix(list, call, state, candidates, chooser);
    fuzz::Check(state.lastKey.size() <= kLastKeyWidth);
    if (!list.Empty()) {
      const Country& c = list.Countries()[call.size() % list.Countries().size()];
      LookupByName(list, call, c.name, c.cqZone, c.ituZone, state, candidates, chooser);
      fuzz::Check(state.found && state.current.name == c.name);
    }
    // A country added as the operator adds one is found by its own range.
    if (call.size() >= 2 && call.size() <= 4) {
      CountryEntry added = PrefillNewCountry(call);
      added.prefixFrom = added.prefixTo = call;
      PadRange(added.prefixFrom, added.prefixTo);
      list.AddCountry(added);
      fuzz::Check(FindCandidates(list, key, candidates) == PlainCount(list, key));
    }
  }
  return 0;
}
