// The user names and passwords of the services: read from ~/.netrc (as
// curl and every Unix tool reads it) or asked on the terminal without echo.
// A password lives in a Secret, which is wiped when it goes and is never
// part of a message: callers that build messages from a library's text pass
// it through Redacted first.
#pragma once

#include <string>
#include <string_view>

namespace kelvo {

inline constexpr const char* kLotwMachine = "lotw.arrl.org";
inline constexpr const char* kClubLogMachine = "clublog.org";

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string text) : text_(std::move(text)) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  ~Secret() { Wipe(); }

  // The password itself, for the request that carries it and nothing else.
  const std::string& Reveal() const { return text_; }
  bool Empty() const { return text_.empty(); }
  void Wipe();

 private:
  std::string text_;
};

struct Credentials {
  std::string login;
  Secret password;
};

enum class NetrcStatus {
  Found,
  NoFile,   // there is no ~/.netrc
  NoEntry,  // it has no entry for the machine (nor a default)
  ReadableByOthers,
  Unreadable,
};

// The entry of `machine` in the text of a .netrc (else its "default"
// entry): tokens "machine NAME", "default", "login", "password", "account",
// "macdef" (its lines skipped up to an empty line), separated by blanks and
// line breaks; a token may be in double quotes with \" and \\ in it.
NetrcStatus FindNetrcEntry(std::string_view text, std::string_view machine, Credentials& out);

// The .netrc of $HOME.
std::string NetrcPath();

// Reads `path` for `machine`. A file that the group or others may read is
// refused unread (ReadableByOthers), as it gives the password away.
NetrcStatus ReadNetrc(const std::string& path, std::string_view machine, Credentials& out);

// What a status other than Found means for the operator, naming the file
// and the machine.
std::string NetrcProblem(NetrcStatus status, const std::string& path, std::string_view machine);

// Asks for the login and the password on the controlling terminal
// (/dev/tty), the password without echo. False when there is no terminal or
// the operator gave nothing.
bool AskOnTerminal(std::string_view service, std::string_view loginLabel, Credentials& out);

// `text` with every occurrence of the secret (and of its URL-encoded form)
// replaced by "********".
std::string Redacted(std::string text, const Secret& secret);

}  // namespace kelvo
