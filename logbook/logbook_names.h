// Names of a logbook and its companion files, and the check of a chosen
// logbook path before it is opened.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifier.h"
#include "registry/help_contexts.h"

namespace kelvo {

// Contact numbers and remark references are signed 32-bit, and the number
// of the next contact is one above the last: a logbook holds at most this
// many contacts.
constexpr std::int32_t kMaxContacts = std::numeric_limits<std::int32_t>::max() - 1;

// True when a logbook file of `fileRecords` 125-byte records (header
// included) holds more contacts than a logbook may.
bool HoldsTooManyContacts(std::int64_t fileRecords);

// The notice for such a file, titled "ERROR".
std::string TooManyContactsText(const std::string& path);

// The logbook's name with its last three characters replaced by `ext`
// ("MEM", "CSU", "ZSU"). No dot is looked for: a name without a three
// letter extension loses its last three characters.
std::string CompanionName(std::string_view logFileName, std::string_view ext);

// The extensions of the files kept beside a logbook, in place of the last
// three characters of its name: remarks, country and zone statistics, the
// statistics stamp, the operation marker, the kept ADIF fields. A new kind
// of companion file is added here, and is then refused as an export
// target, checked for links out of the folder at open, never taken for a
// pack's temporary file or named by a marker as one.
inline constexpr const char* kCompanionExtensions[] = {"MEM", "CSU", "ZSU", "SST", "OPS", "FLD"};

// The files that belong to the logbook `directory` + `fileName`: the
// logbook itself, its remark file ("MEM"), its statistics files ("CSU",
// "ZSU" and the stamp "SST") and the marker of an operation in progress
// ("OPS") and its kept fields ("FLD", with its journal "FLD-journal"),
// whether they exist or not. Writing anything else into one of
// them would lose or damage the logbook.
std::vector<std::string> LogBookOwnFiles(const std::string& directory, const std::string& fileName);

// The one of `ownFiles` that `path` names (without regard to case, or the
// same file by another name); empty when none.
std::string OwnFileNamedBy(const std::vector<std::string>& ownFiles, const std::string& path);

// Divides a full path at its last "/": the directory keeps the "/" (or is
// empty), the rest is the file name. Paths are kept whole, whatever their
// length.
void SplitLogBookPath(const std::string& path, std::string& directory, std::string& fileName);

// True when the path may be opened as a logbook: a missing file (it will
// be created) or a file whose first record carries the version stamp and
// that holds no more than kMaxContacts contacts. Otherwise tells the
// operator why and returns false.
bool CheckLogBookName(const std::string& path, Notifier& notifier);

// The step of the logbook selection after the file dialog: a chosen path
// (nullptr when the dialog was cancelled) replaces the directory and name;
// then the whole path is checked. The caller repeats the dialog while this
// is false and opens the logbook when it is true.
bool AcceptChosenLogBook(const std::string* chosenPath, std::string& directory,
                         std::string& fileName, Notifier& notifier);

// The message for a contact that could not be written to the logbook at
// `path`; titled "ERROR".
std::string StoreFailureText(const std::string& path);

// The message for contact `n` of the logbook at `path` that could not be
// read (the file is shorter than it was, or the read failed); titled
// "ERROR".
std::string ReadFailureText(const std::string& path, std::int32_t n);

}  // namespace kelvo
