// An ADIF file shaped like the logs operators bring from other programs,
// for the benchmarks: calls drawn from Debian's MASTER.SCP (the busiest
// drawn most often), frequencies with six decimals as WSJT-X writes them,
// every band from 160 m to 70 cm with the modes seen on each (FT8 and FT4
// most), names with accents, grids, power, comments, QSL and LoTW flags,
// a share of contacts logged twice, and fields a logbook record cannot
// hold whole. The same seed gives the same file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::bench {

inline constexpr const char* kMasterScp = "/usr/share/hamradio-files/MASTER.SCP";

// The calls of MASTER.SCP, comment lines left out; empty when it is missing.
inline std::vector<std::string> MasterScpCalls(const std::string& path = kMasterScp) {
  std::vector<std::string> calls;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  }
  return calls;
}

struct RealLogShape {
  long records = 1'000'000;
  int duplicatePercent = 2;  // records that repeat an earlier one exactly
  std::uint32_t seed = 2027;
};

namespace detail {

struct BandShape {
  const char* band;
  double low, high;  // MHz
  int weight;
  double ft8;  // the FT8 dial frequency, 0: none
};

inline constexpr BandShape kBands[] = {
    {"160m", 1.800, 2.000, 3, 1.840},     {"80m", 3.500, 4.000, 8, 3.573},
    {"60m", 5.3515, 5.3665, 2, 5.357},    {"40m", 7.000, 7.300, 16, 7.074},
    {"30m", 10.100, 10.150, 8, 10.136},   {"20m", 14.000, 14.350, 24, 14.074},
    {"17m", 18.068, 18.168, 8, 18.100},   {"15m", 21.000, 21.450, 10, 21.074},
    {"12m", 24.890, 24.990, 4, 24.915},   {"10m", 28.000, 29.700, 9, 28.074},
    {"6m", 50.000, 54.000, 5, 50.313},    {"4m", 70.000, 70.500, 1, 70.154},
    {"2m", 144.000, 148.000, 3, 144.174}, {"70cm", 420.000, 450.000, 1, 432.174},
};

struct ModeShape {
  const char* mode;
  const char* submode;  // empty: none
  int weight;
  bool digital;  // reports in dB, near the band's FT8 dial
};

inline constexpr ModeShape kModes[] = {
    {"FT8", "", 45, true},
    {"SSB", "USB", 14, false},
    {"SSB", "LSB", 4, false},
    {"CW", "", 15, false},
    {"MFSK", "FT4", 8, true},
    {"RTTY", "", 3, false},
    {"PSK", "PSK31", 2, true},
    {"FM", "", 3, false},
    {"AM", "", 1, false},
    {"JT65", "", 1, true},
    {"OLIVIA", "OLIVIA 8/250", 1, true},
    {"FT4", "", 3, true},
};

inline const char* const kNames[] = {"Jos\u00e9",   "Fran\u00e7ois", "J\u00fcrgen", "Bj\u00f6rn",
                                     "Tom",         "Maria",         "Hiroshi",     "Ann",
                                     "\u0141ukasz", "Ren\u00e9",     "Bob",         "Sven"};

inline void Field(std::string& out, std::string_view name, std::string_view value) {
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  out += '>';
  out += value;
  out += ' ';
}

inline std::string Grid(std::mt19937& random, bool six) {
  std::string g;
  g += static_cast<char>('A' + random() % 18);
  g += static_cast<char>('A' + random() % 18);
  g += static_cast<char>('0' + random() % 10);
  g += static_cast<char>('0' + random() % 10);
  if (six) {
    g += static_cast<char>('a' + random() % 24);
    g += static_cast<char>('a' + random() % 24);
  }
  return g;
}

template <typename Shape, std::size_t N>
const Shape& Pick(const Shape (&shapes)[N], std::mt19937& random) {
  int total = 0;
  for (const Shape& s : shapes) total += s.weight;
  int at = static_cast<int>(random() % static_cast<unsigned>(total));
  for (const Shape& s : shapes) {
    if (at < s.weight) return s;
    at -= s.weight;
  }
  return shapes[0];
}

}  // namespace detail

// Writes the file; false when MASTER.SCP is missing or the file cannot be
// written.
inline bool WriteRealLog(const std::string& path, const RealLogShape& shape = {}) {
  using namespace detail;
  const std::vector<std::string> calls = MasterScpCalls();
  if (calls.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::mt19937 random(shape.seed);
  // The busiest calls are worked most: a call's rank squared.
  auto call = [&]() -> const std::string& {
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    return calls[static_cast<std::size_t>(u * u * static_cast<double>(calls.size()))];
  };
  std::string out =
      "Log of N0CALL written by a benchmark\n<ADIF_VER:5>3.1.4 <PROGRAMID:6>WSJT-X "
      "<EOH>\n";
  std::vector<std::string> earlier;  // a few records to log again
  long written = 0;
  std::int64_t minute = 0;
  bool ok = true;
  char text[64];
  while (written < shape.records && ok) {
    std::string rec;
    if (!earlier.empty() && static_cast<int>(random() % 100) < shape.duplicatePercent) {
      rec = earlier[random() % earlier.size()];
    } else {
      const BandShape& band = Pick(kBands, random);
      const ModeShape& mode = Pick(kModes, random);
      minute += 1 + random() % 9;
      const int days = static_cast<int>(minute / 1440);
      const int secondOfDay = static_cast<int>((minute % 1440) * 60 + random() % 60);
      const int year = 2008 + days / 372, month = 1 + days / 31 % 12, day = 1 + days % 31 % 28;
      double mhz = mode.digital && band.ft8 > 0
                       ? band.ft8 + (200 + random() % 2800) / 1e6
                       : band.low + (band.high - band.low) * ((random() % 10000) / 10000.0);
      Field(rec, "CALL", call());
      if (random() % 10 < 8) Field(rec, "GRIDSQUARE", Grid(random, random() % 3 == 0));
      Field(rec, "MODE", mode.mode);
      if (*mode.submode) Field(rec, "SUBMODE", mode.submode);
      if (mode.digital) {
        std::snprintf(text, sizeof text, "%+03d", static_cast<int>(random() % 40) - 24);
        Field(rec, "RST_SENT", text);
        std::snprintf(text, sizeof text, "%+03d", static_cast<int>(random() % 40) - 24);
        Field(rec, "RST_RCVD", text);
      } else {
        Field(rec, "RST_SENT", mode.mode[0] == 'C' || mode.mode[0] == 'R' ? "599" : "59");
        Field(rec, "RST_RCVD", random() % 5 ? "59" : "57");
      }
      std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
      Field(rec, "QSO_DATE", text);
      std::snprintf(text, sizeof text, "%02d%02d%02d", secondOfDay / 3600, secondOfDay / 60 % 60,
                    secondOfDay % 60);
      Field(rec, "TIME_ON", text);
      std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
      Field(rec, "QSO_DATE_OFF", text);
      const int off = std::min(secondOfDay + 15 + static_cast<int>(random() % 200), 86399);
      std::snprintf(text, sizeof text, "%02d%02d%02d", off / 3600, off / 60 % 60, off % 60);
      Field(rec, "TIME_OFF", text);
      Field(rec, "BAND", band.band);
      std::snprintf(text, sizeof text, "%.6f", mhz);
      Field(rec, "FREQ", text);
      Field(rec, "STATION_CALLSIGN", "N0CALL");
      Field(rec, "MY_GRIDSQUARE", "EM12ab");
      std::snprintf(text, sizeof text, "%d", 5 + static_cast<int>(random() % 20) * 5);
      Field(rec, "TX_PWR", text);
      if (random() % 3 == 0) Field(rec, "NAME", kNames[random() % std::size(kNames)]);
      if (random() % 4 == 0) Field(rec, "COMMENT", "tnx fer QSO, 73 de N0CALL");
      if (random() % 3 == 0) {
        Field(rec, "QSL_RCVD", "Y");
      } else if (random() % 4 == 0) {
        Field(rec, "LOTW_QSL_RCVD", "Y");
        Field(rec, "LOTW_QSLRDATE", "20240101");
      }
      rec += "<EOR>\n";
      if (earlier.size() < 4096)
        earlier.push_back(rec);
      else
        earlier[random() % earlier.size()] = rec;
    }
    out += rec;
    ++written;
    if (out.size() > (1u << 20)) {
      ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
      out.clear();
    }
  }
  ok = ok && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace kelvo::bench
