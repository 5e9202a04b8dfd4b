// The stand-in services of service_stand_in.py, run for one test in a
// directory of their own: LoTW over HTTPS with a certificate made for the
// test (trusted through KELVO_CA_FILE only while the test runs), Club Log
// over HTTP.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

// Each service object runs a Python server as a child process and exchanges plain files with it in
// its own temporary directory: the child's port is read from one, tests write the report or reply
// lines to others, and the requests it received are read back. The constructor returns only once
// the port is known, so the address is usable from then on. Environment overrides are scoped
// objects that put the earlier state back when destroyed.
extern char** environ;

namespace kelvo::test {

// A file that does not exist yet reads as an empty string, which the wait for the port below
// relies on.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class StandInService {
 public:
  enum class Kind { Lotw, ClubLog };
  explicit StandInService(Kind kind) : kind_(kind) {
    std::vector<std::string> words{"python3",
                                   KELVO_SOURCE_DIR "/tests/qsl_services/service_stand_in.py",
                                   kind == Kind::Lotw ? "lotw" : "clublog", dir_.Path()};
    if (kind == Kind::Lotw) {
      const std::string cmd =
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
          "/CN=localhost"
          " -addext subjectAltName=IP:127.0.0.1 -keyout " +
          dir_.File("key.pem") + " -out " + dir_.File("cert.pem") + " >/dev/null 2>&1";
      if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("openssl cannot make a certificate");
      words.push_back(dir_.File("cert.pem"));
      words.push_back(dir_.File("key.pem"));
    }
    // argv points into the strings of words, so it is built only after the last push_back.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("python3 cannot be started");
    // Up to 500 tries 10 ms apart, about five seconds; port_ stays 0 until the file has content.
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      const std::string port = ReadText(dir_.File("port"));
      if (!port.empty())
        port_ = std::stoi(port);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (port_ == 0) throw std::runtime_error("the stand-in service did not start");
  }
  // The child is ended and reaped here, before dir_ is destroyed.
  ~StandInService() {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  // A copy would signal and wait for the same process a second time.
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  std::string Url() const {
    return (kind_ == Kind::Lotw ? "https://127.0.0.1:" : "http://127.0.0.1:") +
           std::to_string(port_) +
           (kind_ == Kind::Lotw ? "/lotwuser/lotwreport.adi" : "/realtime.php");
  }
  // The file exists only for Kind::Lotw.
  std::string CertFile() const { return dir_.File("cert.pem"); }
  void Serve(const std::string& report) const { dir_.Write("report.adi", report); }
  void Replies(const std::string& lines) const { dir_.Write("replies", lines); }
  std::string Requests() const { return ReadText(dir_.File("requests")); }

 private:
  Kind kind_;
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied because setenv may invalidate getenv's pointer; had_ tells an empty
    // variable from an unset one.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the object; a literal does.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace kelvo::test
