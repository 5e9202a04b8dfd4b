// A marker beside the logbook (its name with the extension "OPS") that says
// a whole-logbook operation is under way. It is written and synced before
// the operation changes anything and removed only when the logbook and its
// statistics are complete on disk, so a marker found when the logbook is
// opened means the operation was cut short (a crash, a kill, a full disk)
// and tells what to run to put the logbook right.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The marker's path for the logbook at `logPath`.
std::string OperationMarkerPath(const std::string& logPath);

// Writes the marker: `what` names the operation ("import of CONTEST.ADI"),
// `repair` what puts the logbook right if it never ends. False when it
// could not be written (the operation should then not start).
bool BeginLogOperation(const std::string& logPath, std::string_view what, std::string_view repair);

// Removes the marker; false when it could not be removed.
bool EndLogOperation(const std::string& logPath);

// What a marker left behind says, as one message: which operation was
// interrupted and what to run. nullopt when there is no marker.
std::optional<std::string> InterruptedLogOperation(const std::string& logPath);

}  // namespace kelvo
