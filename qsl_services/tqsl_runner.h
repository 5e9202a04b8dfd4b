// Signing and uploading a file of contacts with TQSL (Debian's trustedqsl),
// run as its documentation says for programs:
//   tqsl -q -l LOCATION -a compliant -u -d FILE
// with its standard error captured and a limit on its time.
#pragma once

#include <chrono>
#include <string>

namespace kelvo {

struct TqslResult {
  enum class Outcome {
    Exited,        // ran to its end: `exitCode`
    NotInstalled,  // no tqsl on PATH
    TimedOut,      // killed after the limit
    CannotRun,     // it could not be started
  };
  Outcome outcome = Outcome::CannotRun;
  int exitCode = -1;
  std::string output;       // what it wrote on standard error and output
  std::string finalStatus;  // its last "Final Status: ..." line, else its last line
  // The contacts of the file count as sent: exit code 0 (done), 8 (all
  // were duplicates or out of the date range) or 9 (some were).
  bool MarksSent() const;
  // What happened, in words, for the operator.
  std::string Text() const;
};

inline constexpr const char* kTqslProgram = "tqsl";
// How long a TQSL may take before it counts as hung.
inline constexpr std::chrono::seconds kTqslLimit{600};

// `program` is looked for on PATH.
TqslResult RunTqsl(const std::string& program, const std::string& location, const std::string& file,
                   std::chrono::seconds limit);

}  // namespace kelvo
