#include "platform/printer_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace kelvo {

namespace {

constexpr std::string_view kPdfFilePrefix = "pdf:";
constexpr std::string_view kPdfPipePrefix = "pdf|";

std::string ErrnoText(int error) { return std::strerror(error); }

// Writes every byte, going on after interruptions and partial writes; on
// failure the reason and, when asked, the error number.
bool WriteAllBytes(int fd, std::string_view bytes, std::string& error, int* code = nullptr) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (code != nullptr) *code = errno;
      error = ErrnoText(errno);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

class AppendingFile : public PrinterOutput {
 public:
  explicit AppendingFile(std::string path) : path_(std::move(path)) {}
  ~AppendingFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Open(std::string& error) override {
    // Non-blocking, so that a serial device without carrier does not hang
    // the open; the writes then block as usual.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(path_.c_str(), kFlags);
    if (fd_ < 0 && errno == ENOENT && path_.rfind("/dev/", 0) != 0)
      fd_ = ::open(path_.c_str(), kFlags | O_CREAT, 0666);
    if (fd_ < 0) {
      error = ErrnoText(errno);
      return false;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    return WriteAllBytes(fd_, bytes, error);
  }

  bool Close(std::string& error) override {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
      error = ErrnoText(errno);
      return false;
    }
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Ignores SIGPIPE from construction to destruction, then puts back what was
// there: a command that stops reading makes the write fail with EPIPE
// instead of ending the program.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoredSigpipe() { sigaction(SIGPIPE, &old_, nullptr); }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction old_ {};
};

class CommandPipe : public PrinterOutput {
 public:
  explicit CommandPipe(std::string command) : command_(std::move(command)) {}
  ~CommandPipe() override {
    std::string ignored;
    if (pid_ > 0) Close(ignored);
    if (errors_ != nullptr) std::fclose(errors_);
  }

  bool Open(std::string& error) override {
    errors_ = std::tmpfile();
    if (errors_ == nullptr) {
      error = ErrnoText(errno);
      return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error = ErrnoText(errno);
      return false;
    }
    sigpipe_ = std::make_unique<IgnoredSigpipe>();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(errors_), STDERR_FILENO);
    // The command gets the usual SIGPIPE back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const char* argv[] = {"sh", "-c", command_.c_str(), nullptr};
    const int spawned = posix_spawn(&pid_, "/bin/sh", &actions, &attributes,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (spawned != 0) {
      ::close(fds[1]);
      pid_ = -1;
      sigpipe_.reset();
      error = "/bin/sh cannot be started: " + ErrnoText(spawned);
      return false;
    }
    fd_ = fds[1];
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    // A command that has already ended is not written to.
    if (Ended(false, error)) return false;
    int code = 0;
    if (WriteAllBytes(fd_, bytes, error, &code)) return true;
    if (!Ended(true, error) && code == EPIPE) error = "the command stopped reading";
    return false;
  }

  bool Close(std::string& error) override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const bool failed = pid_ > 0 && Ended(true, error);
    pid_ = -1;
    sigpipe_.reset();
    return !failed;
  }

 private:
  // Whether the command has ended (waiting for it when `wait`); true with
  // the reason when it ended in failure.
  bool Ended(bool wait, std::string& error) {
    if (!ended_ && pid_ > 0) {
      int status = 0;
      pid_t got;
      do {
        got = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
      } while (got < 0 && errno == EINTR);
      if (got == pid_) {
        ended_ = true;
        exitedOk_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (WIFEXITED(status))
          failure_ = "the command ended with status " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
          failure_ = "the command was ended by signal " + std::to_string(WTERMSIG(status));
      }
    }
    if (!ended_ || exitedOk_) return false;
    error = failure_ + FirstErrorLine();
    return true;
  }

  // ": " + the first line the command wrote to its error output, if any.
  std::string FirstErrorLine() {
    if (errors_ == nullptr) return {};
    char line[160] = {};
    std::rewind(errors_);
    if (std::fgets(line, sizeof line, errors_) == nullptr) return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.empty() ? std::string() : ": " + text;
  }

  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
  std::FILE* errors_ = nullptr;
  std::unique_ptr<IgnoredSigpipe> sigpipe_;
  bool ended_ = false;
  bool exitedOk_ = false;
  std::string failure_;
};

class ReplacingFile : public PrinterOutput {
 public:
  explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
  ~ReplacingFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
      ::unlink(temporary_.c_str());
    }
  }

  bool Open(std::string& error) override {
    const std::size_t slash = path_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error = ErrnoText(EISDIR);
      return false;
    }
    temporary_ = dir + "." + name + ".XXXXXX";
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error = ErrnoText(errno);
      return false;
    }
    ::fchmod(fd_, 0644);
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    return WriteAllBytes(fd_, bytes, error);
  }

  bool Close(std::string& error) override {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return true;
    bool ok = ::close(fd) == 0;
    if (!ok) error = ErrnoText(errno);
    if (ok && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
      error = ErrnoText(errno);
      ok = false;
    }
    if (!ok) ::unlink(temporary_.c_str());
    return ok;
  }

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace

std::string PrinterTarget::Describe() const {
  switch (kind) {
    case PrinterTargetKind::File:
    case PrinterTargetKind::Line:
      return where;
    case PrinterTargetKind::Pipe:
      return "|" + where;
    case PrinterTargetKind::PdfFile:
      return std::string(kPdfFilePrefix) + where;
    case PrinterTargetKind::PdfPipe:
      return std::string(kPdfPipePrefix) + where;
  }
  return where;
}

std::string PrinterPortVariable(std::string_view portName) {
  return "KELVO_" + std::string(portName);
}

PrinterTarget PrinterPortTarget(std::string_view portName, const char* value,
                                const std::string& programDirectory) {
  const std::string_view text = value ? std::string_view(value) : std::string_view();
  const bool com = portName.substr(0, 3) == "COM" && portName.size() == 4 && portName[3] >= '1' &&
                   portName[3] <= '9';
  if (text.empty()) {
    if (com) return {PrinterTargetKind::Line, "/dev/ttyS" + std::to_string(portName[3] - '1')};
    return {PrinterTargetKind::File, programDirectory + std::string(portName) + ".PRN"};
  }
  if (text.front() == '|') return {PrinterTargetKind::Pipe, std::string(text.substr(1))};
  if (text.substr(0, kPdfFilePrefix.size()) == kPdfFilePrefix)
    return {PrinterTargetKind::PdfFile, std::string(text.substr(kPdfFilePrefix.size()))};
  if (text.substr(0, kPdfPipePrefix.size()) == kPdfPipePrefix)
    return {PrinterTargetKind::PdfPipe, std::string(text.substr(kPdfPipePrefix.size()))};
  return {com ? PrinterTargetKind::Line : PrinterTargetKind::File, std::string(text)};
}

PrinterTarget PrinterPortTargetFromEnvironment(std::string_view portName,
                                               const std::string& programDirectory) {
  return PrinterPortTarget(portName, std::getenv(PrinterPortVariable(portName).c_str()),
                           programDirectory);
}

std::unique_ptr<PrinterOutput> AppendingFileOutput(std::string path) {
  return std::make_unique<AppendingFile>(std::move(path));
}

std::unique_ptr<PrinterOutput> CommandPipeOutput(std::string command) {
  return std::make_unique<CommandPipe>(std::move(command));
}

std::unique_ptr<PrinterOutput> ReplacingFileOutput(std::string path) {
  return std::make_unique<ReplacingFile>(std::move(path));
}

}  // namespace kelvo
