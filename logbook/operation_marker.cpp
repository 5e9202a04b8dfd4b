#include "logbook/operation_marker.h"

#include "logbook/logbook_names.h"
#include "platform/files.h"

namespace kelvo {

std::string OperationMarkerPath(const std::string& logPath) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return dir + CompanionName(name, "OPS");
}

bool BeginLogOperation(const std::string& logPath, std::string_view what, std::string_view repair) {
  std::string text = std::string(what) + "\n" + std::string(repair) + "\n";
  return WriteFileAtomically(OperationMarkerPath(logPath),
                             std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool EndLogOperation(const std::string& logPath) {
  const std::string path = OperationMarkerPath(logPath);
  return !FileExists(path) || RemoveFile(path);
}

std::optional<std::string> InterruptedLogOperation(const std::string& logPath) {
  const std::string path = OperationMarkerPath(logPath);
  if (!FileExists(path)) return std::nullopt;
  auto bytes = ReadWholeFile(path);
  std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  const auto nl = text.find('\n');
  std::string what = text.substr(0, nl);
  std::string repair = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  while (!repair.empty() && (repair.back() == '\n' || repair.back() == '\r')) repair.pop_back();
  if (what.empty()) what = "an operation";
  std::string message =
      "The " + what + " was interrupted: the statistics may not match the contacts.";
  if (!repair.empty()) message += " " + repair;
  return message;
}

}  // namespace kelvo
