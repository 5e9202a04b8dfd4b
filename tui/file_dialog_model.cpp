/*
 * Turns a directory and a wildcard into a listing, and a typed name into a request to open a file
 * or to list a directory. InterpretTypedName makes the name absolute, matches its directory part
 * to the spelling on disk, and then decides what was asked. ListDirectory reads one directory and
 * lets WildcardMatch choose its files. No state is kept between calls. Directories and names are
 * joined as plain strings, so a directory must end in "/" before a name is added.
 */
#include "tui/file_dialog_model.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace kelvo::tui {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

// stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
// examined does not.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The extension of "*.KLV" ("KLV"), or empty when the wildcard has none
// that could be added to a name.
std::string WildcardExtension(const std::string& wildcard) {
  // The last dot decides: "*.tar.gz" gives "gz", while "*.K?" and "*." give nothing.
  auto dot = wildcard.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = wildcard.substr(dot + 1);
  if (ext.empty() || HasWildcard(ext)) return {};
  return ext;
}

// A directory entry whose name equals `name` without regard to case.
std::string ResolveDir(const std::string& parent, const std::string& name) {
  std::string exact = parent + name;
  // The exact spelling wins, which spares the scan and settles the choice when both "Logs" and
  // "LOGS" exist.
  if (IsDirectory(exact)) return exact;
  std::error_code ec;
  for (fs::directory_iterator it(parent.empty() ? "." : parent, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }) &&
        IsDirectory(parent + n))
      return parent + n;
  }
  // Without a match the name comes back as typed, so the result may not exist.
  return exact;
}

// Resolves every component of a path without regard to case, as far as the
// directories exist.
std::string ResolveDirPath(const std::string& absolute) {
  fs::path p(absolute);
  std::string out = "/";
  for (const auto& part : p.relative_path()) {
    std::string s = part.string();
    if (s.empty()) continue;
    out = ResolveDir(out, s) + "/";
  }
  return out;
}

}  // namespace

// Walks both strings once and remembers the latest "*" to fall back on. With "*.KLV" and "a.b.klv"
// the first dot matches, "K" fails against "b", and the star then takes in more characters until
// the second dot fits.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Let the star swallow one more character and try the rest of the pattern again from there.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string NormalizeDir(const std::string& dir) {
  std::error_code ec;
  fs::path p(dir.empty() ? "." : dir);
  if (p.is_relative()) p = fs::current_path(ec) / p;
  // ".." is folded in the text without asking the disk: "/logs/old/../" becomes "/logs/".
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::optional<std::vector<FileEntry>> ListDirectory(const std::string& dir,
                                                    const std::string& wildcard) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::vector<FileEntry> files, dirs;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // An entry that cannot be examined, such as a dangling link, is left out without failing the
    // listing.
    if (::stat((dir + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // Subdirectories are not filtered by the wildcard, so the user can still move through them.
      dirs.push_back({name + "/", true, 0, st.st_mtime});
    } else if (S_ISREG(st.st_mode) && WildcardMatch(wildcard, name)) {
      files.push_back({name, false, static_cast<std::uint64_t>(st.st_size), st.st_mtime});
    }
  }
  auto byName = [](const FileEntry& a, const FileEntry& b) { return LessNoCase(a.name, b.name); };
  std::sort(files.begin(), files.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  files.insert(files.end(), dirs.begin(), dirs.end());
  if (NormalizeDir(dir) != "/") files.push_back({"../", true, 0, 0});
  return files;
}

FileRequest InterpretTypedName(const std::string& dir, const std::string& wildcard,
                               const std::string& typed) {
  FileRequest r;
  r.wildcard = wildcard;
  std::string t = typed;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  std::string full = !t.empty() && t[0] == '/' ? t : dir + t;
  if (t.empty()) {
    r.dir = NormalizeDir(dir);
    return r;
  }
  std::string head, tail;
  SplitPath(full, head, tail);
  if (HasWildcard(tail)) {
    r.dir = ResolveDirPath(NormalizeDir(head));
    r.wildcard = tail;
    return r;
  }
  std::string resolvedHead = ResolveDirPath(NormalizeDir(head));
  // Directories are tested before an extension is added, so typing "old" enters an existing "old/"
  // rather than asking for "old.KLV".
  if (tail.empty() || tail == "." || tail == ".." || IsDirectory(ResolveDir(resolvedHead, tail))) {
    r.dir = ResolveDirPath(NormalizeDir(full));
    return r;
  }
  if (tail.find('.') == std::string::npos) {
    std::string ext = WildcardExtension(wildcard);
    if (!ext.empty()) tail += "." + ext;
  }
  r.kind = FileRequest::Kind::Open;
  r.dir = resolvedHead;
  // The file need not exist for an Open request; the extension is added first so that the lookup
  // sees the complete name.
  r.path = ResolvePath(resolvedHead, tail);
  return r;
}

}  // namespace kelvo::tui
