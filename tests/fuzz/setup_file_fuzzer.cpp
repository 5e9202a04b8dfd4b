// The configuration file KELVO.CNF as the program reads it at start-up;
// what was read, written to a new file and read back, must be the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "setup/setup_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::FuzzDir& dir = fuzz::FuzzDir::Get();
  dir.Fresh();
  dir.Write(kSetupFileName, std::vector<std::uint8_t>(data, data + size));
  fuzz::SilentNotifier notifier;
  SetupData read;
  ReadSetup(read, kAllSetupRecords, dir.Path(), notifier);

  const std::string copy = dir.Path() + "copy/";
  std::filesystem::create_directory(copy);
  fuzz::Check(WriteSetup(read, kAllSetupRecords, copy));
  SetupData again;
  ReadSetup(again, kAllSetupRecords, copy, notifier);
  fuzz::Check(again == read);
  // One record at a time reads as all of them at once.
  SetupData single;
  for (int n = 0; n < kSetupBlockCount; ++n) ReadSetup(single, n, dir.Path(), notifier);
  fuzz::Check(single == read);
  return 0;
}
