// A fresh directory under /tmp for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelvo {

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X characters in this array, so it has to be writable; the added slash
    // lets callers append file names directly.
    char tmpl[] = "/tmp/kelvo-lists-XXXXXX";
    path_ = std::string(mkdtemp(tmpl)) + "/";
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Write returns.
    std::ofstream(path_ + name, std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::string path_;
};

}  // namespace kelvo
