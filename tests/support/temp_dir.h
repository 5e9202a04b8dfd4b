// A fresh directory for one test (or benchmark, or fuzz run), under /tmp
// unless another parent is given, removed with its files afterwards. Its
// path ends in "/", as the program's directories do.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace kelvo::test {

class TempDir {
 public:
  explicit TempDir(const std::string& parent = "/tmp") {
    std::string tmpl = parent + "/kelvo-test-XXXXXX";
    // Never fall back on a shared directory: it would be removed afterwards.
    if (mkdtemp(tmpl.data()) == nullptr)
      throw std::runtime_error("cannot make a directory " + tmpl);
    path_ = tmpl + "/";
  }
  ~TempDir() {
    std::error_code ec;
    if (!keep_) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  // Leaves the directory and its files in place afterwards (to look at them).
  void Keep() { keep_ = true; }
  // A subdirectory, made when missing; its path ends in "/".
  std::string Sub(const std::string& name) const {
    std::filesystem::create_directories(path_ + name);
    return path_ + name + "/";
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + name, std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::string path_;
  bool keep_ = false;
};

}  // namespace kelvo::test
