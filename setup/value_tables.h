// The constant name tables that the setup indexes point into.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kelvo {

inline constexpr std::array<std::string_view, 3> PrinterNames = {"Epson RX-80", "Proprinter XL-24",
                                                                 "Canon BJ330"};
inline constexpr std::array<std::string_view, 6> PrinterPortNames = {"LPT1", "LPT2", "LPT3",
                                                                     "COM1", "COM2", "COM3"};
inline constexpr std::array<std::string_view, 7> TncNames = {"PK232",   "KAM", "TNC1", "TNC2",
                                                             "MFJ1278", "KPC", "MODEM"};
inline constexpr std::array<std::string_view, 4> ComPortNames = {"COM1", "COM2", "COM3", "COM4"};
// The terminal setup dialog offers only the first seven; 7 and 8 are reachable
// only as stored indexes.
inline constexpr std::array<std::string_view, 9> SpeedNames = {
    "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

// Entry `index` of a table, or "" when a stored index (from a damaged or
// foreign file) points past its end.
template <std::size_t N>
constexpr std::string_view NameAt(const std::array<std::string_view, N>& table, std::size_t index) {
  return index < N ? table[index] : std::string_view{};
}

}  // namespace kelvo
