/*
 * Keeps a small text file beside a logbook while an operation runs, and words what the operator is
 * told when that file is found later. BeginLogOperation notes the counts before anything is
 * appended and EndLogOperation removes the file, so one that remains tells of an operation that
 * did not end. What is read back goes through MarkerProblem before its counts or file names are
 * relied on. InterruptedLogOperation measures the logbook on disk for a console message, while
 * InterruptedOperationText words an outcome its caller has already settled.
 */
#include "logbook/operation_marker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_names.h"
#include "platform/files.h"

namespace kelvo {

namespace {

// Also the signature by which ParseMarker knows a marker: text that does not start with it yields
// a marker with no field filled in.
constexpr std::string_view kFirstLine = "Kelvo operation in progress";

// One "Key=value" line per field; a replacement is a Temporary line
// followed by its Target line.
std::string MarkerText(const OperationMarker& m) {
  std::string text(kFirstLine);
  text += "\nOperation=" + m.operation;
  text += "\nSource=" + m.source;
  text += "\nContactsBefore=" + std::to_string(m.contactsBefore);
  text += "\nRemarksBefore=" + std::to_string(m.remarksBefore);
  for (const auto& r : m.replacements)
    text += "\nTemporary=" + r.temporary + "\nTarget=" + r.target;
  text += std::string("\nReplacing=") + (m.replacing ? "1" : "0") + "\n";
  return text;
}

// The whole text must be a number: "12x" returns 12 but clears wellFormed, and an empty or
// overflowing text returns 0 and clears it. The flag is never set back to true here, so one bad
// number spoils the marker whatever follows.
template <typename Int>
Int NumberOf(std::string_view text, bool& wellFormed) {
  Int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) wellFormed = false;
  return value;
}

// Lines may come in any order, except that a Target belongs to the latest Temporary before it and
// is dropped when there is none. Unknown keys are skipped, and a repeated single field keeps its
// last value. The signature line has no "=" and so falls through the loop.
OperationMarker ParseMarker(std::string_view text) {
  OperationMarker m;
  if (text.substr(0, kFirstLine.size()) != kFirstLine) return m;
  while (!text.empty()) {
    // Without a further newline find gives npos, which min turns into the text's size, so a last
    // line cut off before its newline is still read.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Steps over the newline too, but not past the end, since remove_prefix with more than the
    // size is undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Only the first "=" divides the line, so "Source=a=b.adi" gives the value "a=b.adi".
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "Operation")
      m.operation = value;
    else if (key == "Source")
      m.source = value;
    else if (key == "ContactsBefore")
      m.contactsBefore = NumberOf<std::int32_t>(value, m.wellFormed);
    else if (key == "RemarksBefore")
      m.remarksBefore = NumberOf<std::int64_t>(value, m.wellFormed);
    else if (key == "Temporary")
      m.replacements.push_back({std::string(value), ""});
    else if (key == "Target" && !m.replacements.empty())
      m.replacements.back().target = value;
    else if (key == "Replacing")
      m.replacing = value == "1";
  }
  return m;
}

// Accepts the forms PackTemporaryName makes: "Temp.KLV" and "Temp12.KLV" pass, "Temp0.KLV" and
// "Temp01.KLV" do not. `ext` must have three characters, as the last four of the name are compared
// with the dot and `ext`. Only digits may stand between stem and dot, so no "/" can lead out of
// the folder.
bool IsPackTemporaryName(std::string_view name, std::string_view ext) {
  constexpr std::string_view kStem = "Temp";
  // The length is tested first, so that the stem and the extension cannot overlap and size() - 4
  // cannot wrap.
  if (name.size() < kStem.size() + 4 || name.substr(0, kStem.size()) != kStem ||
      name.substr(name.size() - 4) != "." + std::string(ext))
    return false;
  const std::string_view digits = name.substr(kStem.size(), name.size() - kStem.size() - 4);
  if (digits.empty()) return true;
  if (digits.size() > 9 || digits[0] == '0') return false;
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool SameNameAnyCase(std::string_view a, std::string_view b) {
  // The casts are needed because toupper is undefined for a negative char, which bytes above 0x7F
  // can be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string PackTemporaryName(int n, std::string_view ext) {
  return (n == 0 ? std::string("Temp") : "Temp" + std::to_string(n)) + "." + std::string(ext);
}

// Gives an empty string for a marker that may be acted on, otherwise the first thing found wrong,
// written like the marker's own line where one can be named. The names of a pack's marker stand
// for files to be renamed or removed, so they are held to a fixed pattern.
std::string MarkerProblem(const OperationMarker& m, const std::string& logFileName) {
  if (!m.wellFormed || (m.operation != kOperationPack && m.operation != kOperationMerge &&
                        m.operation != kOperationImport))
    return "not understood";
  if (m.contactsBefore < 0) return "ContactsBefore=" + std::to_string(m.contactsBefore);
  // Remark references are signed 32-bit, so a larger count cannot belong to a remark file.
  if (m.remarksBefore < 0 || m.remarksBefore > std::numeric_limits<std::int32_t>::max())
    return "RemarksBefore=" + std::to_string(m.remarksBefore);
  // Only a pack replaces files; a merge or import marker that lists a replacement is refused.
  if (m.operation != kOperationPack) return m.replacements.empty() ? "" : "Temporary=";
  const std::string memoName = CompanionName(logFileName, "MEM");
  for (const auto& r : m.replacements) {
    // The pattern alone is not enough: a logbook may itself be called "Temp.KLV", with "Temp.MEM"
    // as its remark file, and both would pass as temporary names.
    bool ownName = SameNameAnyCase(r.temporary, logFileName);
    for (const char* ext : kCompanionExtensions)
      ownName = ownName || SameNameAnyCase(r.temporary, CompanionName(logFileName, ext));
    const bool newLog = IsPackTemporaryName(r.temporary, "KLV");
    if (ownName || (!newLog && !IsPackTemporaryName(r.temporary, "MEM")))
      return "Temporary=" + r.temporary;
    // A new logbook replaces the logbook, a new remark file its remark file.
    if (!SameNameAnyCase(r.target, newLog ? logFileName : memoName)) return "Target=" + r.target;
  }
  return "";
}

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
  // A temporary file left by an unfinished marker write goes first; failing to remove it does not
  // fail the call.
  if (FileExists(temporary)) RemoveFile(temporary);
  if (FileExists(path) && !RemoveFile(path)) return false;
  std::string dir, name;
  SplitPath(path, dir, name);
  // A removed name is lasting only once the directory itself has reached the disk; without this
  // the marker could be back after a power loss.
  SyncDirectory(dir);
  return !FileExists(path);
}

std::optional<OperationMarker> ReadOperationMarker(const std::string& logPath) {
  const std::string path = OperationMarkerPath(logPath);
  if (!FileExists(path)) return std::nullopt;
  auto bytes = ReadWholeFile(path);
  // A marker that exists but cannot be read comes back as a blank one, not as nullopt, so the
  // caller does not take it for no marker at all.
  if (!bytes) return OperationMarker{};
  return ParseMarker(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

namespace {

// The contacts of the logbook file at `logPath` as it stands.
std::int32_t ContactsIn(const std::string& logPath) {
  RecordFile log;
  if (!log.Open(logPath, kQsoRecordSize, RecordFile::Mode::ReadOnly)) return 0;
  // With six header records, 126 records give 120 contacts. The clamp turns a file shorter than
  // its header into 0 and keeps the value within 32 bits for the cast.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(log.RecordCount() - kHeaderRecords, 0, kMaxContacts));
}

}  // namespace

// Must run before the first append, since the counts are taken from the files as they stand on
// disk and later tell which contacts are new. False means the marker was not written, so an
// interruption would leave no trace.
bool BeginLogOperation(const std::string& logPath, std::string_view operation,
                       std::string_view source) {
  OperationMarker m;
  m.operation = operation;
  m.source = source;
  m.contactsBefore = ContactsIn(logPath);
  RecordFile memo;
  std::string dir, name;
  SplitPath(logPath, dir, name);
  if (memo.Open(dir + CompanionName(name, "MEM"), kMemoRecordSize, RecordFile::Mode::ReadOnly))
    m.remarksBefore = memo.RecordCount();
  return WriteOperationMarker(logPath, m);
}

// On false the marker may still be there, and the finished operation would then be reported as
// interrupted.
bool EndLogOperation(const std::string& logPath) { return RemoveOperationMarker(logPath); }

namespace {

// How an appending operation is told: in the program's notices (title
// case, as its other notices) and in a tool's console message (lower case).
struct Wording {
  const char* title;       // "Merge"
  const char* doingAgain;  // what repeating it does, in the notice's words
  const char* again;       // the same for a console
};

Wording WordingOf(const OperationMarker& m) {
  if (m.operation == kOperationImport)
    return {"Import", "Importing It Again Adds Only What Is Missing.",
            "importing it again adds only what is missing"};
  if (m.operation == kOperationMerge)
    return {"Merge", "Repeating It Would Append Them Twice.",
            "merging it again would append them twice"};
  // Empty strings, not null pointers: the callers look at the first character to choose a general
  // wording.
  return {"", "", ""};
}

// The problem of a marker for the operator: its line shortened, its
// control characters shown as "?".
std::string OddMarkerReason(const std::string& problem) {
  std::string shown = problem.substr(0, 40);
  // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being
  // replaced.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Only reads: neither the marker nor the logbook is changed, and a pack is reported but not
// settled.
std::optional<std::string> InterruptedLogOperation(const std::string& logPath) {
  std::optional<OperationMarker> m = ReadOperationMarker(logPath);
  if (!m) return std::nullopt;
  std::string dir, name;
  SplitPath(logPath, dir, name);
  // Comes before any arithmetic, so contactsBefore is known to be 0 or more below.
  if (const std::string problem = MarkerProblem(*m, name); !problem.empty())
    return CompanionName(name, "OPS") + " beside the logbook was left alone (" +
           OddMarkerReason(problem) +
           "): remove it if no operation of kelvo or kelvo-log was cut short";
  if (m->operation == kOperationPack)
    return std::string(
        "Pack Log was interrupted: the next program that opens the logbook for "
        "writing finishes or undoes it");
  const Wording words = WordingOf(*m);
  const std::string of = m->source.empty() ? std::string() : " of " + m->source;
  std::string message =
      (*words.title == '\0' ? std::string("an operation") : "the " + Lowered(words.title) + of) +
      " was interrupted: ";
  // The growth of the file is the number appended: 120 before and 125 now give 5, told as contacts
  // 121 to 125. A file that has become shorter gives 0, not a negative count.
  const std::int32_t appended = std::max(0, ContactsIn(logPath) - m->contactsBefore);
  if (appended == 0) {
    message += "no contact was appended";
  } else {
    message += std::to_string(appended) + (appended == 1 ? " contact" : " contacts") + of +
               (appended == 1 ? " was" : " were") + " appended (contacts " +
               std::to_string(m->contactsBefore + 1) + " to " +
               std::to_string(m->contactsBefore + appended) + " of " + name + ")";
    if (*words.again != '\0') message += std::string("; ") + words.again;
  }
  return message +
         ". kelvo-log rebuild, or opening the logbook in kelvo, brings its statistics files up to "
         "date";
}

std::string InterruptedOperationText(const InterruptedOperation& op,
                                     const std::string& logFileName) {
  const OperationMarker& m = op.marker;
  switch (op.outcome) {
    case InterruptedOperation::Outcome::Undone:
      return logFileName + "~~Pack Log Was Interrupted Before It Replaced~the LogBook: " +
             "the LogBook Is as It Was Before.~Its Temporary Files Were Removed.~";
    case InterruptedOperation::Outcome::Completed:
      return logFileName + "~~Pack Log Was Interrupted While It Replaced~the LogBook: " +
             "the Packed LogBook Was Completed.~";
    case InterruptedOperation::Outcome::Ignored:
      return logFileName + "~~" + CompanionName(logFileName, "OPS") +
             " Beside It Was Not Written by~Kelvo (" + OddMarkerReason(op.problem) +
             ").~It Was Left Alone and the LogBook~Was Opened as It Is.~";
    // The one outcome that leaves the switch: the text below tells how many contacts the operation
    // appended before it stopped.
    case InterruptedOperation::Outcome::Kept:
      break;
  }
  const Wording words = WordingOf(m);
  const std::string what =
      *words.title == '\0' ? std::string("An Operation") : std::string("The ") + words.title;
  const std::string of = m.source.empty() ? std::string() : " of " + m.source;
  std::string text = logFileName + "~~" + what + of + " Was Interrupted.~";
  // With nothing appended there is no range to name, and the advice about repeating the operation
  // is left out too.
  if (op.contactsAppended == 0) return text + "No Contact Was Appended.~";
  const std::string from = std::to_string(m.contactsBefore + 1);
  const std::string to = std::to_string(m.contactsBefore + op.contactsAppended);
  text += std::to_string(op.contactsAppended) + " Contact(s)" + of + " Were Appended:~Contacts " +
          from + " to " + to + " of " + logFileName + ".~";
  if (*words.doingAgain != '\0') text += std::string(words.doingAgain) + "~";
  return text;
}

}  // namespace kelvo
