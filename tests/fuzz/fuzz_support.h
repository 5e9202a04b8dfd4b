// What the fuzz targets share: the pieces an input is cut into, one
// directory for the files a target writes, and the operator stand-ins that
// answer every question the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "lists/country_lookup.h"
#include "platform/notifier.h"
#include "tests/support/temp_dir.h"

namespace kelvo::fuzz {

// An input read as pieces: each piece is a 32-bit little-endian length and
// then that many bytes (fewer when the input ends first). The fuzzer
// mutates lengths and bytes alike; every input is valid.
class Pieces {
 public:
  Pieces(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::vector<std::uint8_t> Next() {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    std::size_t n = std::min<std::size_t>(length, size_ - at_);
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }
  std::string NextText() {
    std::vector<std::uint8_t> b = Next();
    return std::string(b.begin(), b.end());
  }
  // The next byte, 0 past the end.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // What is left, whole.
  std::vector<std::uint8_t> Rest() {
    std::vector<std::uint8_t> out(data_ + at_, data_ + size_);
    at_ = size_;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A directory of this process for the target's files (ending in "/"),
// emptied by Fresh() before each input and removed when the process ends.
// It lies in memory where the system has it: the targets sync what they
// store, and a disk would make every run wait for that.
class FuzzDir {
 public:
  static FuzzDir& Get() {
    static FuzzDir dir;
    return dir;
  }
  const std::string& Path() const { return dir_.Path(); }
  // Removes every file of the previous input.
  const std::string& Fresh() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Path(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    return Path();
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    dir_.Write(name, bytes);
  }

 private:
  FuzzDir() : dir_(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") {}
  test::TempDir dir_;
};

// A property of the target that does not hold: a fault, reported to the
// fuzzer as a crash.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

// The lines of a text (calls to look up), "\n" apart.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Every notice acknowledged with OK.
class SilentNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

// The operator takes the first candidate and adds no country.
class FirstCandidate : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override { return 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return false; }
};

}  // namespace kelvo::fuzz
