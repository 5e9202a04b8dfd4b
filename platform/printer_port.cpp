/*
 * Works out where a print job goes and carries its bytes there. PrinterPortTarget turns a port's
 * setting into a kind and a place, and three factories make the outputs: one appends to a file or
 * device, one feeds a shell command, one replaces a file when the job is complete. Each output is
 * used in the order Open, Write, Close, and its destructor cleans up after a job that was cut
 * short. The outputs share WriteAllBytes, which limits how long a non-blocking destination may
 * accept nothing.
 */
#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kelvo {

namespace {

constexpr std::string_view kPdfFilePrefix = "pdf:";
constexpr std::string_view kPdfPipePrefix = "pdf|";

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int error) { return std::strerror(error); }

// 30000 gives "30 seconds", 1500 gives "1500 ms".
std::string Seconds(int ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
}

// Writes every byte, going on after interruptions and partial writes; a
// descriptor that takes nothing for `patienceMs` fails with kStalled (a
// non-blocking one; a blocking one waits as the system makes it). On
// failure the reason and, when asked, the error number.
constexpr int kStalled = -1;
bool WriteAllBytes(int fd, std::string_view bytes, int patienceMs, std::string& error,
                   int* code = nullptr) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  auto deadline = Clock::now() + std::chrono::milliseconds(patienceMs);
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EAGAIN) {
      // Poll gets just what is left of the patience, so repeated EAGAIN results cannot stretch it.
      const auto wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{fd, POLLOUT, 0};
      if (wait > 0 && ::poll(&p, 1, static_cast<int>(wait)) != 0) continue;
      if (wait > 0 && errno == EINTR) continue;
      if (code != nullptr) *code = kStalled;
      error = "took nothing for " + Seconds(patienceMs);
      return false;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (code != nullptr) *code = errno;
      error = ErrnoText(errno);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    // Progress restarts the patience: it limits one stall, not the whole job, so a slow printer
    // that keeps taking bytes may need far longer in total.
    deadline = Clock::now() + std::chrono::milliseconds(patienceMs);
  }
  return true;
}

class AppendingFile : public PrinterOutput {
 public:
  AppendingFile(std::string path, int patienceMs)
      : path_(std::move(path)), patienceMs_(patienceMs) {}
  ~AppendingFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Open(std::string& error) override {
    // Non-blocking, so that a serial device without carrier does not hang
    // the open, and a device or pipe that takes nothing (a printer off
    // line) fails the job after the patience instead of holding it.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(path_.c_str(), kFlags);
    // The first try does not create, so that a missing device under /dev/ is reported as an error;
    // elsewhere a second try makes the file.
    if (fd_ < 0 && errno == ENOENT && path_.rfind("/dev/", 0) != 0)
      fd_ = ::open(path_.c_str(), kFlags | O_CREAT, 0666);
    if (fd_ < 0) {
      error = ErrnoText(errno);
      return false;
    }
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    return WriteAllBytes(fd_, bytes, patienceMs_, error);
  }

  bool Close(std::string& error) override {
    const int fd = fd_;
    // Forgotten before the close, so that the destructor does not close the same number again,
    // which might by then belong to another file.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
      error = ErrnoText(errno);
      return false;
    }
    return true;
  }

 private:
  std::string path_;
  int patienceMs_;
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
  // The handling of a signal belongs to the whole process, so objects whose lives overlap must be
  // destroyed in reverse order to bring the first setting back.
  struct sigaction old_ {};
};

// Runs one command for one job. Ended is the one place that collects the child; it keeps the
// result in ended_, exitedOk_ and failure_, and the other methods ask it instead of calling
// waitpid themselves.
class CommandPipe : public PrinterOutput {
 public:
  CommandPipe(std::string command, int patienceMs)
      : command_(std::move(command)), patienceMs_(patienceMs) {}
  ~CommandPipe() override {
    std::string ignored;
    // Close can wait for the patience and then stop the command, so destroying an unfinished job
    // may take that long.
    if (pid_ > 0) Close(ignored);
    if (errors_ != nullptr) std::fclose(errors_);
  }

  bool Open(std::string& error) override {
    // Error output goes to a file rather than a second pipe: nobody reads it while the job runs,
    // and a full pipe would block the command.
    errors_ = std::tmpfile();
    if (errors_ == nullptr) {
      error = ErrnoText(errno);
      return false;
    }
    int fds[2];
    // Close-on-exec keeps the write end out of the command. If the command held a copy, it would
    // not see the end of its input after Close. The copy that dup2 puts on standard input stays
    // open across the exec.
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
    // An ignored signal stays ignored across exec, so the default has to be asked for explicitly.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A group of its own, so that a command that hangs is stopped with
    // everything it started.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The two attributes take effect only with these flags. Group 0 means a new group numbered
    // like the child's pid, which is why Stop can signal -pid_.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const char* argv[] = {"sh", "-c", command_.c_str(), nullptr};
    const int spawned = posix_spawn(&pid_, "/bin/sh", &actions, &attributes,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    // posix_spawn returns the error number itself, so the reason comes from its result and not
    // from errno. The parent's read end is closed by now; kept open, it would prevent EPIPE once
    // the command is gone.
    if (spawned != 0) {
      ::close(fds[1]);
      pid_ = -1;
      sigpipe_.reset();
      error = "/bin/sh cannot be started: " + ErrnoText(spawned);
      return false;
    }
    // Only the write end becomes non-blocking. The ends of a pipe have separate status flags, so
    // the command still reads its input in the ordinary blocking way.
    fd_ = fds[1];
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    // A command that has already ended is not written to.
    if (Ended(false, error)) return false;
    // Ended is true just for a failure, so a command that finished with status 0 also gets here;
    // its closed pipe then normally gives EPIPE. In that case the message says it stopped reading,
    // while a failing status or signal is preferred as the reason.
    int code = 0;
    if (WriteAllBytes(fd_, bytes, patienceMs_, error, &code)) return true;
    if (code == kStalled) {
      Stop();
      error = "the command has read nothing for " + Seconds(patienceMs_) + " and was stopped";
    } else if (!Ended(true, error) && code == EPIPE) {
      error = "the command stopped reading";
    }
    return false;
  }

  bool Close(std::string& error) override {
    // Closing the pipe comes before the waiting: a command that reads to the end of its input
    // would otherwise not finish.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bool failed = false;
    if (pid_ > 0 && !EndsWithin(patienceMs_)) {
      Stop();
      error =
          "the command had not ended " + Seconds(patienceMs_) + " after its job and was stopped";
      failed = true;
    } else {
      // The command has already been collected here, so this does not block; it just fetches the
      // kept result. A job stopped during Write therefore fails here too, with its exit status or
      // signal, unless the command exited with 0.
      failed = pid_ > 0 && Ended(true, error);
    }
    // Tells the destructor that there is nothing left to close.
    pid_ = -1;
    sigpipe_.reset();
    return !failed;
  }

 private:
  // Waits at most `ms` for the command to end.
  bool EndsWithin(int ms) {
    std::string ignored;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Ended(false, ignored);
      // The test is on ended_, not on Ended's result, which is false for a running command and for
      // a successful one alike. With 0 ms there is still one look.
      if (ended_ || Clock::now() >= deadline) return ended_;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Ends the command's whole group (politely first) and collects it.
  void Stop() {
    // A collected pid may be given to another process, and a pid_ of -1 would turn the target into
    // process 1, so neither may reach kill.
    if (ended_ || pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    // The group has one second to act on SIGTERM. SIGKILL cannot be caught, so the blocking wait
    // that follows can collect the shell.
    if (!EndsWithin(1000)) ::kill(-pid_, SIGKILL);
    std::string ignored;
    Ended(true, ignored);
  }

  // Whether the command has ended (waiting for it when `wait`); true with
  // the reason when it ended in failure.
  bool Ended(bool wait, std::string& error) {
    // A child can be collected once; later calls answer from the kept fields.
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
    // False covers both "still running" and "ended well"; callers that need to tell them apart
    // look at ended_.
    if (!ended_ || exitedOk_) return false;
    error = failure_ + FirstErrorLine();
    return true;
  }

  // ": " + the first line the command wrote to its error output, if any.
  std::string FirstErrorLine() {
    if (errors_ == nullptr) return {};
    char line[160] = {};
    // The command's error output shares this file's position, which stands after what it wrote, so
    // reading has to start over. A long first line is cut at 159 characters.
    std::rewind(errors_);
    if (std::fgets(line, sizeof line, errors_) == nullptr) return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.empty() ? std::string() : ": " + text;
  }

  std::string command_;
  int patienceMs_;
  pid_t pid_ = -1;
  int fd_ = -1;
  std::FILE* errors_ = nullptr;
  std::unique_ptr<IgnoredSigpipe> sigpipe_;
  bool ended_ = false;
  bool exitedOk_ = false;
  std::string failure_;
};

// Writes to a temporary file and renames it over the target in Close, so the old file stays whole
// until the new one is complete. An open fd_ marks an unfinished job, whose temporary file the
// destructor removes.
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
    // A directory is refused now; otherwise the rename would fail only after the whole job had
    // been written.
    if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error = ErrnoText(EISDIR);
      return false;
    }
    // The same directory keeps both names on one file system, which rename needs. "out/card.pdf"
    // gives "out/.card.pdf.XXXXXX", and mkostemp replaces the X's in place, so temporary_ then
    // holds the real name.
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
    return WriteAllBytes(fd_, bytes, kPrinterPatienceMs, error);
  }

  bool Close(std::string& error) override {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return true;
    // The rename waits for a successful close, since a write error may show up only there; on
    // failure the old file is left alone and the temporary one removed.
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
  // Just "COM" with one digit from 1 to 9 counts as a serial port; "COM3" without a setting gives
  // '3' - '1' = 2, so "/dev/ttyS2".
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
  // A network address such as "tcp:host:port" keeps its prefix in the result, so whoever opens the
  // line can still tell it from a device path.
  return {com ? PrinterTargetKind::Line : PrinterTargetKind::File, std::string(text)};
}

PrinterTarget PrinterPortTargetFromEnvironment(std::string_view portName,
                                               const std::string& programDirectory) {
  return PrinterPortTarget(portName, std::getenv(PrinterPortVariable(portName).c_str()),
                           programDirectory);
}

std::unique_ptr<PrinterOutput> AppendingFileOutput(std::string path, int patienceMs) {
  return std::make_unique<AppendingFile>(std::move(path), patienceMs);
}

std::unique_ptr<PrinterOutput> CommandPipeOutput(std::string command, int patienceMs) {
  return std::make_unique<CommandPipe>(std::move(command), patienceMs);
}

std::unique_ptr<PrinterOutput> ReplacingFileOutput(std::string path) {
  return std::make_unique<ReplacingFile>(std::move(path));
}

}  // namespace kelvo
