// The QSL manager list as the program reads it from QSLMGR.LST: the input
// is the file, then calls (one a line) to look up. Every lookup is held
// against a plain walk of the entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lists/qsl_managers.h"
#include "tests/fuzz/fuzz_support.h"

namespace kelvo {
namespace {

// The manager of the first entry whose call is the call padded or cut to
// eight characters.
std::string PlainLookup(const QslManagerList& list, const std::string& call) {
  const std::string key = (call + std::string(kQslCallWidth, ' ')).substr(0, kQslCallWidth);
  for (const QslManagerEntry& e : list.Entries())
    if (e.call == key) return e.manager;
  return "";
}

}  // namespace
}  // namespace kelvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  fuzz::FuzzDir& dir = fuzz::FuzzDir::Get();
  dir.Fresh();
  dir.Write("QSLMGR.LST", in.Next());
  fuzz::SilentNotifier notifier;
  const QslManagerList list = LoadQslManagers(dir.Path(), notifier);
  for (const QslManagerEntry& e : list.Entries()) {
    fuzz::Check(e.call.size() <= kQslCallWidth && e.manager.size() <= 8);
    fuzz::Check(list.Lookup(e.call) == PlainLookup(list, e.call));
  }
  for (const std::string& call : fuzz::Lines(in.NextText()))
    fuzz::Check(list.Lookup(call) == PlainLookup(list, call));
  return 0;
}
