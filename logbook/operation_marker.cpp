/*
 * Keeps a text marker beside the logbook while an operation on the whole file runs, and turns a
 * marker that was left behind into words for the operator. BeginLogOperation measures the logbook
 * and its remark file and writes the marker; EndLogOperation removes it. MarkerText and
 * ParseMarker are the two halves of one format, so a key added to one must be added to the other.
 * The readers treat the mere presence of the marker as an interruption, even when its content
 * tells them nothing.
 */
#include "logbook/operation_marker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_names.h"
#include "platform/files.h"

namespace kelvo {

namespace {

constexpr std::string_view kFirstLine = "Kelvo operation in progress";

// One "Key=value" line per field; a replacement is a Temporary line
// followed by its Target line.
std::string MarkerText(const OperationMarker& m) {
  // Values are written as they are, without escaping, so none may contain a line break: the parser
  // would take the rest for a line of its own.
  std::string text(kFirstLine);
  text += "\nOperation=" + m.operation;
  text += "\nSource=" + m.source;
  text += "\nWhat=" + m.what;
  text += "\nRepair=" + m.repair;
  text += "\nContactsBefore=" + std::to_string(m.contactsBefore);
  text += "\nRemarksBefore=" + std::to_string(m.remarksBefore);
  for (const auto& r : m.replacements)
    text += "\nTemporary=" + r.temporary + "\nTarget=" + r.target;
  text += std::string("\nReplacing=") + (m.replacing ? "1" : "0") + "\n";
  return text;
}

template <typename Int>
Int NumberOf(std::string_view text) {
  // from_chars leaves the value untouched when the text is not a number or does not fit the type,
  // so both cases give 0.
  Int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

OperationMarker ParseMarker(std::string_view text) {
  OperationMarker m;
  // Text that does not begin with the expected line gives a default marker, which the callers
  // report as an unnamed operation.
  if (text.substr(0, kFirstLine.size()) != kFirstLine) return m;
  while (!text.empty()) {
    // Without a final line break find returns npos, and the limit makes the line run to the end of
    // the text; the second limit keeps remove_prefix within it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Only the first "=" divides the line, so a value may hold more of them. The opening line has
    // none and is skipped here.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // Unknown keys are ignored. A Target completes the Temporary read last, and one that comes
    // before any Temporary is dropped.
    if (key == "Operation")
      m.operation = value;
    else if (key == "Source")
      m.source = value;
    else if (key == "What")
      m.what = value;
    else if (key == "Repair")
      m.repair = value;
    else if (key == "ContactsBefore")
      m.contactsBefore = NumberOf<std::int32_t>(value);
    else if (key == "RemarksBefore")
      m.remarksBefore = NumberOf<std::int64_t>(value);
    else if (key == "Temporary")
      m.replacements.push_back({std::string(value), ""});
    else if (key == "Target" && !m.replacements.empty())
      m.replacements.back().target = value;
    else if (key == "Replacing")
      m.replacing = value == "1";
  }
  return m;
}

}  // namespace

std::string OperationMarkerPath(const std::string& logPath) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return dir + CompanionName(name, "OPS");
}

bool WriteOperationMarker(const std::string& logPath, const OperationMarker& marker) {
  const std::string text = MarkerText(marker);
  return WriteFileAtomically(OperationMarkerPath(logPath),
                             std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool RemoveOperationMarker(const std::string& logPath) {
  const std::string path = OperationMarkerPath(logPath);
  const std::string temporary = TemporaryNameOf(path);
  // The temporary file is cleared first and its removal does not decide the result; only the
  // marker itself does. A marker that is already absent counts as removed.
  if (FileExists(temporary)) RemoveFile(temporary);
  if (FileExists(path) && !RemoveFile(path)) return false;
  std::string dir, name;
  SplitPath(path, dir, name);
  SyncDirectory(dir);
  return !FileExists(path);
}

std::optional<OperationMarker> ReadOperationMarker(const std::string& logPath) {
  const std::string path = OperationMarkerPath(logPath);
  if (!FileExists(path)) return std::nullopt;
  auto bytes = ReadWholeFile(path);
  // A marker that exists but cannot be read still returns a value, because nullopt would tell the
  // caller that nothing was interrupted.
  if (!bytes) return OperationMarker{};
  return ParseMarker(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool BeginLogOperation(const std::string& logPath, std::string_view what, std::string_view repair) {
  OperationMarker m;
  m.what = what;
  m.repair = repair;
  // A file that cannot be opened leaves its count at 0, and a log shorter than its header is
  // raised to 0 contacts. The counts must be taken before the operation appends anything, since
  // the appended range is later worked out from them.
  RecordFile log, memo;
  if (log.Open(logPath, kQsoRecordSize, RecordFile::Mode::ReadOnly))
    m.contactsBefore = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(log.RecordCount() - kHeaderRecords, 0, kMaxContacts));
  std::string dir, name;
  SplitPath(logPath, dir, name);
  if (memo.Open(dir + CompanionName(name, "MEM"), kMemoRecordSize, RecordFile::Mode::ReadOnly))
    m.remarksBefore = memo.RecordCount();
  return WriteOperationMarker(logPath, m);
}

bool EndLogOperation(const std::string& logPath) { return RemoveOperationMarker(logPath); }

namespace {

// "the merge of SECOND.KLV", "the import of X.ADI into LOG.KLV".
std::string OperationInWords(const OperationMarker& m) {
  // The wording in `what` wins over the operation name; "Merge" with the source "SECOND.KLV"
  // becomes "merge of SECOND.KLV".
  if (!m.what.empty()) return m.what;
  if (m.operation.empty()) return "operation";
  std::string words = m.operation;
  for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return m.source.empty() ? words : words + " of " + m.source;
}

}  // namespace

std::optional<std::string> InterruptedLogOperation(const std::string& logPath) {
  std::optional<OperationMarker> m = ReadOperationMarker(logPath);
  if (!m) return std::nullopt;
  std::string message = "The " + OperationInWords(*m) +
                        " was interrupted: the statistics may not match the contacts.";
  if (!m->repair.empty()) message += " " + m->repair;
  return message;
}

std::string InterruptedOperationText(const InterruptedOperation& op,
                                     const std::string& logFileName) {
  const OperationMarker& m = op.marker;
  // Undone and Completed return their whole text here; only Kept goes on to describe appended
  // contacts.
  switch (op.outcome) {
    case InterruptedOperation::Outcome::Undone:
      return logFileName + "~~Pack Log Was Interrupted Before It Replaced~the LogBook: " +
             "the LogBook Is as It Was Before.~Its Temporary Files Were Removed.~";
    case InterruptedOperation::Outcome::Completed:
      return logFileName + "~~Pack Log Was Interrupted While It Replaced~the LogBook: " +
             "the Packed LogBook Was Completed.~";
    case InterruptedOperation::Outcome::Kept:
      break;
  }
  const std::string what = !m.what.empty()       ? "The " + m.what
                           : m.operation.empty() ? std::string("An Operation")
                                                 : "The " + m.operation;
  const std::string of = m.source.empty() ? std::string() : " of " + m.source;
  std::string text = logFileName + "~~" + what + of + " Was Interrupted.~";
  if (op.contactsAppended == 0) return text + "No Contact Was Appended.~";
  // With 100 contacts before and 5 appended, the text names contacts 101 to 105. The case of none
  // appended has already returned, as its range would run backwards.
  const std::string from = std::to_string(m.contactsBefore + 1);
  const std::string to = std::to_string(m.contactsBefore + op.contactsAppended);
  text += std::to_string(op.contactsAppended) + " Contact(s)" + of + " Were Appended:~Contacts " +
          from + " to " + to + " of " + logFileName + ".~";
  if (!m.source.empty()) text += "Repeating It Would Append Them Twice.~";
  return text;
}

}  // namespace kelvo
