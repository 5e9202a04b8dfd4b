// The marker of a whole-logbook operation in progress: a small text file
// beside the logbook (its name with the extension "OPS") that names the
// operation, the other file taking part and the logbook's length when it
// began. It is written and synced before the operation changes anything and
// removed when the operation has ended, so a marker found when the logbook
// opens means that the operation was cut short (a crash, a kill, a power
// cut). OpenLogBook acts on what it finds (see LogBookFile): pack's
// replacement of the logbook is finished or undone, an interrupted append
// (merge, import) is reported with the number of contacts it left.
//
// Operations of other folders (the ADIF import) begin through
// BeginLogOperation and end with EndLogOperation; tools that do not open
// the logbook read the marker as one sentence (InterruptedLogOperation).
// The program tells it in a notice (InterruptedOperationText).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

inline constexpr const char* kOperationPack = "Pack";
inline constexpr const char* kOperationMerge = "Merge";
inline constexpr const char* kOperationImport = "Import";  // of an ADIF file

struct OperationMarker {
  std::string operation;  // one of the kOperation names; empty when unreadable
  std::string source;     // the other file (merge: the second logbook; import: the ADIF file)
  std::int32_t contactsBefore = 0;  // contacts of the logbook when it began
  std::int64_t remarksBefore = 0;   // records of its remark file then

  // Pack: new files written under temporary names that replace the
  // logbook's own, names in the logbook's directory.
  struct Replacement {
    std::string temporary;
    std::string target;
    bool operator==(const Replacement&) const = default;
  };
  std::vector<Replacement> replacements;
  // True once every temporary file is complete on the disk: from then on
  // the replacement is finished, never undone.
  bool replacing = false;
  // False when a line holds a number that is no number.
  bool wellFormed = true;

  bool operator==(const OperationMarker&) const = default;
};

// Pack's temporary files: "Temp.KLV", "Temp.MEM" for n = 0, "Temp1.KLV",
// "Temp1.MEM" ... after it (`ext` "KLV" or "MEM").
std::string PackTemporaryName(int n, std::string_view ext);

// Why the marker `m` found beside the logbook `logFileName` (its name in
// its folder) is not acted on: a marker is data, copied along with a
// logbook from anywhere, so only what this program writes is accepted (an
// operation it knows, counts in range, and for pack the temporary names of
// PackTemporaryName, never one of the logbook's own files, replacing only
// the logbook and its remark file). Empty when it is such a marker.
std::string MarkerProblem(const OperationMarker& m, const std::string& logFileName);

// The marker's path for the logbook at `logPath`.
std::string OperationMarkerPath(const std::string& logPath);

// Writes the marker through a temporary file and syncs it; false when it
// could not be written (the operation must then not begin).
[[nodiscard]] bool WriteOperationMarker(const std::string& logPath, const OperationMarker& marker);
// Removes the marker (and a temporary file of it a crash left); true when
// none is left.
[[nodiscard]] bool RemoveOperationMarker(const std::string& logPath);
// The marker beside the logbook, nullopt when there is none. A marker that
// cannot be read or understood gives an empty operation.
std::optional<OperationMarker> ReadOperationMarker(const std::string& logPath);

// The marker of an operation that appends to the logbook (`operation` one
// of the kOperation names, `source` the file it appends from); the
// logbook's length is taken from its file. False when it could not be
// written (the operation must then not begin).
[[nodiscard]] bool BeginLogOperation(const std::string& logPath, std::string_view operation,
                                     std::string_view source);
// Removes the marker; false when it could not be removed.
bool EndLogOperation(const std::string& logPath);
// The marker beside the logbook as one sentence for a message on a
// console, in lower case (what was interrupted, the contacts it appended,
// whether doing it again is safe, what brings the statistics up to date),
// nullopt when there is none.
std::optional<std::string> InterruptedLogOperation(const std::string& logPath);

// What an interrupted operation left when the logbook was opened.
struct InterruptedOperation {
  enum class Outcome {
    Undone,     // pack had not begun to replace the logbook: it is as before
    Completed,  // pack was replacing the logbook: the replacement was finished
    Kept,       // contacts appended before the interruption stay in the logbook
    Ignored,    // the marker is none this program writes: left alone, nothing done
  };
  OperationMarker marker;
  Outcome outcome = Outcome::Kept;
  std::int32_t contactsAppended = 0;  // Kept: contactsBefore + 1 .. + contactsAppended
  std::string problem;                // Ignored: MarkerProblem
};

// The message for the operator, titled "Warning"; its lines end with "~".
std::string InterruptedOperationText(const InterruptedOperation& op,
                                     const std::string& logFileName);

}  // namespace kelvo
