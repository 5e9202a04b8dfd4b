/*
 * Builds the names of initialisation files and turns their text into a list of commands.
 * ReadInitCommands adds only the file access; the parsing is done by InitCommands.
 */
#include "terminal/init_file.h"

#include "platform/files.h"
#include "setup/value_tables.h"

namespace kelvo {

namespace {
constexpr std::size_t kMaxCommand = 80;
}

std::string InitFileName(std::uint16_t tncType) {
  return std::string(NameAt(TncNames, tncType)) + ".INI";
}

std::string NetworkInitFileName(int port) { return "COM" + std::to_string(port) + ".INI"; }

std::vector<std::string> InitCommands(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    // What lies past 80 characters is dropped, since pos moves on to the line's end. Empty lines
    // stay as empty commands: "note", CR LF, "A", CR LF, CR LF, "B" gives "A", "" and "B".
    lines.emplace_back(text.substr(pos, std::min(end - pos, kMaxCommand)));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  if (!lines.empty()) lines.erase(lines.begin());  // the comment line
  return lines;
}

std::optional<std::vector<std::string>> ReadInitCommands(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return InitCommands(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace kelvo
