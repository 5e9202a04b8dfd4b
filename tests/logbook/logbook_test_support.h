// Helpers of the logbook tests: a temporary directory, byte fixtures
// written out by hand, and a small contact form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "logbook/entry_form.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kelvo::test {

// A record of `size` zero bytes into which a test lays the expected bytes.
struct Fixture {
  explicit Fixture(std::size_t size) : bytes(size, 0) {}
  Fixture& At(std::size_t off, std::initializer_list<std::uint8_t> b) {
    for (std::uint8_t v : b) bytes.at(off++) = v;
    return *this;
  }
  Fixture& Text(std::size_t off, const std::string& s) {
    for (char c : s) bytes.at(off++) = static_cast<std::uint8_t>(c);
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  return ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
}

inline std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& b, std::size_t off,
                                       std::size_t len) {
  if (off >= b.size()) return {};
  return std::vector<std::uint8_t>(
      b.begin() + static_cast<std::ptrdiff_t>(off),
      b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), off + len)));
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// prefix + the number in decimal.
inline std::string Numbered(const std::string& prefix, long n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

// A contact as the entry dialog would hand it over.
inline EntryForm Contact(const std::string& call, const std::string& remark = "") {
  EntryForm f;
  f.call = call;
  f.mode = std::string("SSB");
  f.freq = std::string("14.200");
  f.time = std::string("1234");
  f.date = std::string("070494");
  f.hisRst = std::string("59");
  f.myRst = f.hisRst;
  f.qslSent = std::string("N");
  f.qslReceived = f.qslSent;
  f.remark = remark;
  f.cqZone = std::string("05");
  f.ituZone = std::string("08");
  return f;
}

}  // namespace kelvo::test
