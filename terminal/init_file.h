// The controller's initialisation file: the program directory's
// <TNC name>.INI (PK232.INI ... MODEM.INI). The first line is a comment;
// every following line is one command, cut to 80 characters. Lines end at
// CR, LF or CR LF; a Ctrl-Z ends the file, as in DOS text files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// "PK232.INI" for TncType 0 and so on (".INI" for a type past the table).
std::string InitFileName(std::uint16_t tncType);

// A network port (a cluster, a serial server) is no controller: it gets
// the file "COM<n>.INI" of its port number n when the operator wrote one,
// and nothing otherwise.
std::string NetworkInitFileName(int port);

// The commands of the file's text (pure).
std::vector<std::string> InitCommands(std::string_view text);

// The commands of the file at `path`; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadInitCommands(const std::string& path);

}  // namespace kelvo
