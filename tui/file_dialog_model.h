// What the file dialog knows without views: listing a directory through a
// wildcard (names compared without regard to case, as on DOS), and what a
// typed name asks for (open a file, change the directory, change the
// wildcard). Directories end in "/", absolute paths begin with "/".
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::tui {

struct FileEntry {
  std::string name;  // a directory's name ends in "/"; the parent is "../"
  bool isDir = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// "*" and "?" wildcards; letters match without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The matching files sorted by name, then the subdirectories, then "../"
// (not in "/"); nullopt when the directory cannot be read.
std::optional<std::vector<FileEntry>> ListDirectory(const std::string& dir,
                                                    const std::string& wildcard);

struct FileRequest {
  enum class Kind { Open, ChangeDir } kind = Kind::ChangeDir;
  std::string dir;       // the directory to list (ChangeDir) or of the file
  std::string wildcard;  // for ChangeDir
  std::string path;      // for Open: the full path, case resolved
};

// Interprets a typed name in `dir`: a directory changes the listing, a name
// with "*" or "?" changes the wildcard (and the directory it names), any
// other name is the file to open; a name without extension takes the
// wildcard's extension ("log1" with "*.KLV" opens "log1.KLV", or the
// existing "LOG1.klv").
FileRequest InterpretTypedName(const std::string& dir, const std::string& wildcard,
                               const std::string& typed);

// A directory as an absolute, normalised path ending in "/".
std::string NormalizeDir(const std::string& dir);

}  // namespace kelvo::tui
