// A fresh directory under /tmp for one test, removed afterwards. The path
// ends in "/", as the program directory does.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvo {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/kelvo-setup-XXXXXX";
    path_ = std::string(mkdtemp(tmpl)) + "/";
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kelvo
