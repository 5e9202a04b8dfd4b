/*
 * Gets a service's login and password from the .netrc file or from the terminal, and keeps
 * passwords out of messages. ReadNetrc checks the file's permissions, reads it whole and passes
 * the text to FindNetrcEntry, which walks it with Tokens and fills a Credentials. AskOnTerminal
 * fills the same structure from typed input. Passwords are handed on by moving a Secret, which
 * cannot be copied, and Redacted masks them in text meant for display.
 */
#include "qsl_services/credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace kelvo {

// A moved-from string may still hold its characters, as short texts are stored inside the object
// and copied, so the source is wiped too.
Secret::Secret(Secret&& other) noexcept : text_(std::move(other.text_)) { other.Wipe(); }

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    // The old password is overwritten before the move can release or reuse its buffer.
    Wipe();
    text_ = std::move(other.text_);
    other.Wipe();
  }
  return *this;
}

void Secret::Wipe() {
  // Through a volatile pointer, so the compiler keeps the stores.
  volatile char* p = text_.data();
  // Runs over the capacity, not the size, because an earlier, longer text can leave characters
  // behind the current end.
  for (std::size_t i = 0; i < text_.capacity(); ++i) p[i] = 0;
  text_.clear();
}

namespace {

// Splits .netrc text into tokens without copying it, so the text must outlive this object.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}
  // The next token; false at the end.
  bool Next(std::string& out) {
    out.clear();
    while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) != nullptr) ++at_;
    if (at_ >= text_.size()) return false;
    // Quotes count only at the start of a token, and let it hold blanks or be empty. Inside them a
    // backslash takes the next character as it is: "a\"b" gives a"b. A missing closing quote ends
    // the token at the end of the text.
    if (text_[at_] == '"') {
      ++at_;
      while (at_ < text_.size() && text_[at_] != '"') {
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
        out += text_[at_++];
      }
      ++at_;
      return true;
    }
    while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) == nullptr) out += text_[at_++];
    return true;
  }
  // Skips a macro definition: its lines up to an empty line.
  void SkipMacro() {
    // The search starts at the line break after the macro's name, so a macro with no lines ends
    // right there. Without an empty line the rest of the text is skipped.
    const std::size_t end = text_.find("\n\n", at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 2;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// The first entry naming the machine wins, even when a default entry stands before it; the default
// is only kept as a fallback. An entry found without a password still returns Found, so callers
// have to test for an empty one.
NetrcStatus FindNetrcEntry(std::string_view text, std::string_view machine, Credentials& out) {
  Tokens tokens(text);
  std::string token;
  // 0: outside the entry sought, 1: in it, 2: in the default entry.
  int state = 0;
  bool found = false, haveDefault = false;
  Credentials entry, fallback;
  while (tokens.Next(token)) {
    if (token == "machine" || token == "default") {
      // The next entry begins, so the one sought is complete and later entries for the same
      // machine are not looked at.
      if (state == 1) break;
      std::string name;
      if (token == "machine") tokens.Next(name);
      if (token == "default") {
        // Only the first default entry counts; the values of a later one are read and dropped.
        state = haveDefault ? 0 : 2;
        haveDefault = true;
      } else {
        state = name == machine ? 1 : 0;
        found = found || state == 1;
      }
    } else if (token == "login" || token == "password" || token == "account") {
      std::string value;
      // The value is consumed even outside a wanted entry; otherwise a password such as "machine"
      // would be taken for a keyword.
      tokens.Next(value);
      Credentials& into = state == 1 ? entry : fallback;
      if (state != 0) {
        if (token == "login") into.login = value;
        if (token == "password") into.password = Secret(value);
      }
      Secret(std::move(value)).Wipe();
    } else if (token == "macdef") {
      tokens.Next(token);
      tokens.SkipMacro();
    }
  }
  Secret(std::move(token)).Wipe();
  if (found) {
    out.login = std::move(entry.login);
    out.password = std::move(entry.password);
    return NetrcStatus::Found;
  }
  if (haveDefault) {
    out.login = std::move(fallback.login);
    out.password = std::move(fallback.password);
    return NetrcStatus::Found;
  }
  return NetrcStatus::NoEntry;
}

std::string NetrcPath() {
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.netrc";
}

NetrcStatus ReadNetrc(const std::string& path, std::string_view machine, Credentials& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? NetrcStatus::NoFile : NetrcStatus::Unreadable;
  struct stat st {};
  // Checks the opened descriptor, not the path, so the permissions tested belong to the very file
  // that is read.
  if (fstat(fd, &st) != 0) {
    close(fd);
    return NetrcStatus::Unreadable;
  }
  // Any group or other permission bit refuses the file, not just read: 0600 and 0400 pass, 0640
  // and 0620 do not.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    close(fd);
    return NetrcStatus::ReadableByOthers;
  }
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  std::memset(buf, 0, sizeof buf);
  const NetrcStatus status = FindNetrcEntry(text, machine, out);
  Secret(std::move(text)).Wipe();
  return status;
}

std::string NetrcProblem(NetrcStatus status, const std::string& path, std::string_view machine) {
  const std::string m(machine);
  switch (status) {
    case NetrcStatus::Found:
      return {};
    case NetrcStatus::NoFile:
      return "there is no " + path + " with the entry \"machine " + m + " login ... password ...\"";
    case NetrcStatus::NoEntry:
      return path + " has no entry \"machine " + m + "\"";
    case NetrcStatus::ReadableByOthers:
      return path +
             " may be read by others: it is not used until only you can read it (chmod 600 " +
             path + ")";
    case NetrcStatus::Unreadable:
      return "cannot read " + path;
  }
  return {};
}

// Uses the terminal device directly, so it works with standard input and output redirected. End of
// input just ends a line, and an empty login or password then makes the result false.
bool AskOnTerminal(std::string_view service, std::string_view loginLabel, Credentials& out) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  auto say = [&](const std::string& text) { (void)!write(fd, text.data(), text.size()); };
  auto line = [&](std::string& into) {
    into.clear();
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n' && c != '\r') into += c;
  };
  say(std::string(service) + " " + std::string(loginLabel) + ": ");
  line(out.login);
  termios saved{};
  const bool isTerminal = tcgetattr(fd, &saved) == 0;
  if (isTerminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Still echoes the line break, so output after the hidden password starts on a new line.
    quiet.c_lflag |= ECHONL;
    // Done before the prompt appears, so nothing typed in answer to it is shown; the flush also
    // drops input typed ahead.
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  say(std::string(service) + " password: ");
  std::string password;
  line(password);
  if (isTerminal) tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  out.password = Secret(std::move(password));
  return !out.login.empty() && !out.password.Empty();
}

std::string Redacted(std::string text, const Secret& secret) {
  if (secret.Empty()) return text;
  auto hide = [&](const std::string& what) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
      text.replace(at, what.size(), "********");
  };
  hide(secret.Reveal());
  std::string encoded;
  // Builds the percent-encoded form, in which the password may appear inside a URL: p@ss becomes
  // p%40ss.
  for (unsigned char c : secret.Reveal()) {
    if (std::isalnum(c) || std::strchr("-._~", c) != nullptr) {
      encoded += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  // When nothing needed encoding both forms are equal, and the first pass has already masked them.
  if (encoded != secret.Reveal()) hide(encoded);
  return text;
}

}  // namespace kelvo
