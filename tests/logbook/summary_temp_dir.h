// A fresh directory under /tmp for one test, removed with its files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvo::testing {

class SummaryTempDir {
 public:
  SummaryTempDir() {
    char tmpl[] = "/tmp/kelvo-summary-XXXXXX";
    char* made = mkdtemp(tmpl);
    path_ = made ? std::string(made) + "/" : std::string("/tmp/");
  }
  ~SummaryTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SummaryTempDir(const SummaryTempDir&) = delete;
  SummaryTempDir& operator=(const SummaryTempDir&) = delete;

  // The directory, ending in "/".
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace kelvo::testing
