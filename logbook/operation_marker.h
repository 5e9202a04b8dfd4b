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
// Operations of other folders (the ADIF import) name themselves in words
// through BeginLogOperation and end with EndLogOperation; tools that do not
// open the logbook read the marker as one sentence (InterruptedLogOperation).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

inline constexpr const char* kOperationPack = "Pack";
inline constexpr const char* kOperationMerge = "Merge";

struct OperationMarker {
  std::string operation;            // kOperationPack, kOperationMerge, or empty with `what`
  std::string source;               // the other file of the operation (merge: the second logbook)
  std::string what;                 // another operation in words ("import of X.ADI into LOG.KLV")
  std::string repair;               // what puts the logbook right if it never ends, or empty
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

  bool operator==(const OperationMarker&) const = default;
};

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

// The marker of an operation named in words; the logbook's length is taken
// from its file. False when it could not be written (the operation must
// then not begin).
[[nodiscard]] bool BeginLogOperation(const std::string& logPath, std::string_view what,
                                     std::string_view repair);
// Removes the marker; false when it could not be removed.
bool EndLogOperation(const std::string& logPath);
// The marker beside the logbook as one sentence (what was interrupted and
// what to run), nullopt when there is none.
std::optional<std::string> InterruptedLogOperation(const std::string& logPath);

// What an interrupted operation left when the logbook was opened.
struct InterruptedOperation {
  enum class Outcome {
    Undone,     // pack had not begun to replace the logbook: it is as before
    Completed,  // pack was replacing the logbook: the replacement was finished
    Kept,       // contacts appended before the interruption stay in the logbook
  };
  OperationMarker marker;
  Outcome outcome = Outcome::Kept;
  std::int32_t contactsAppended = 0;  // Kept: contactsBefore + 1 .. + contactsAppended
};

// The message for the operator, titled "Warning"; its lines end with "~".
std::string InterruptedOperationText(const InterruptedOperation& op,
                                     const std::string& logFileName);

}  // namespace kelvo
