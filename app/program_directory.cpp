/*
 * Works out directories from environment variables and the running executable's path, and copies
 * missing files from one directory to another. A variable that is set but empty counts as unset.
 * The directories found end in a slash, which matters because CopyMissingDataFiles joins directory
 * and name by plain concatenation.
 */
#include "app/program_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

#ifndef KELVO_BUILD_DATA_DIR
#define KELVO_BUILD_DATA_DIR ""
#endif
#ifndef KELVO_INSTALLED_DATA_DIR
#define KELVO_INSTALLED_DATA_DIR "../share/kelvo/"
#endif
#ifndef KELVO_HELPER_DATA_DIR
#define KELVO_HELPER_DATA_DIR "../../share/kelvo/"
#endif
#ifndef KELVO_INSTALLED_HELPER_DIR
#define KELVO_INSTALLED_HELPER_DIR "../libexec/kelvo/"
#endif

namespace kelvo {

namespace {

std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// The error of create_directories is ignored; the stat afterwards decides, so a directory that
// already exists succeeds and a plain file at that path fails.
bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string FindProgramDirectory() {
  std::string dir;
  if (const char* home = std::getenv("KELVO_HOME"); home && *home) {
    dir = home;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = WithSlash(xdg) + "kelvo";
  } else if (const char* user = std::getenv("HOME"); user && *user) {
    dir = WithSlash(user) + ".local/share/kelvo";
  } else {
    return "";
  }
  dir = WithSlash(dir);
  // A chosen directory that cannot be made yields an empty result; the next variable is not tried.
  return MakeDirectories(dir) ? dir : "";
}

std::string ShippedDataDirectory() {
  if (const char* d = std::getenv("KELVO_DATA_DIR"); d && *d) return WithSlash(d);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An installed program keeps its files beside it in the prefix; a
  // program in the build tree has none there.
  if (!ec) {
    // Both paths are relative to the executable's directory: /usr/bin with "../share/kelvo/" and
    // /usr/libexec/kelvo with "../../share/kelvo/" each give /usr/share/kelvo/.
    for (const char* relative : {KELVO_INSTALLED_DATA_DIR, KELVO_HELPER_DATA_DIR}) {
      const auto installed = (exe.parent_path() / relative).lexically_normal();
      if (std::filesystem::is_directory(installed, ec)) return WithSlash(installed.string());
    }
  }
  std::string built = KELVO_BUILD_DATA_DIR;
  if (!built.empty() && std::filesystem::is_directory(built, ec)) return WithSlash(built);
  if (!exe.empty()) return WithSlash((exe.parent_path() / "data").string());
  return "data/";
}

std::string HelperProgramPath(const std::string& name) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  const auto installed = (exe.parent_path() / KELVO_INSTALLED_HELPER_DIR / name).lexically_normal();
  // The installed helper must be executable to be chosen. The fallback below is returned
  // unchecked, so a non-empty result does not prove that the helper exists.
  if (access(installed.c_str(), X_OK) == 0) return installed.string();
  return (exe.parent_path() / name).string();
}

std::vector<std::string> CopyMissingDataFiles(const std::string& from, const std::string& to,
                                              const std::vector<std::string>& names) {
  std::vector<std::string> copied;
  for (const auto& name : names) {
    if (FileExists(to + name)) continue;
    auto bytes = ReadWholeFile(from + name);
    // A file that cannot be read or written is skipped and left out of the result; a later call
    // tries it again.
    if (!bytes) continue;
    if (WriteFileAtomically(to + name, *bytes)) copied.push_back(name);
  }
  return copied;
}

}  // namespace kelvo
