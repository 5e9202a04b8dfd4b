/*
 * Turns the worked and confirmed counters of a logbook into totals and renders them.
 * ComputeLogStats asks LineFor for one line per choice of modes and bands: the whole log, then
 * each band over all modes, then each mode over all bands. LineFor reduces every country and zone
 * table through Sum, which yields both a total and a yes-or-no answer. StatsText and StatsJson
 * read only the finished LogStats, so either can run without the summary. Labels stay in code page
 * 437 until they are rendered.
 */
#include "tools/log_stats.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace kelvo {

namespace {

// Both ends are included and numbers start at 1: {3, 3, 1, kBandCount} is mode 3 on every band.
struct Selection {
  int firstMode, lastMode, firstBand, lastBand;
};

// Worked and confirmed contacts of one table over a selection, and whether
// any counter of it is not zero.
struct TableSum {
  // The sums feed the contact figures; the flags let a country or zone count once however many
  // contacts it holds.
  std::int64_t worked = 0, confirmed = 0;
  bool anyWorked = false, anyConfirmed = false;
};

TableSum Sum(const CountTable& t, const Selection& s) {
  TableSum sum;
  for (int m = s.firstMode; m <= s.lastMode; ++m)
    for (int b = s.firstBand; b <= s.lastBand; ++b) {
      const CountPair& p = t.At(m, b);
      sum.worked += p.worked;
      sum.confirmed += p.confirmed;
      sum.anyWorked = sum.anyWorked || p.worked != 0;
      sum.anyConfirmed = sum.anyConfirmed || p.confirmed != 0;
    }
  return sum;
}

// A zone adds at most one to each figure: with selected worked counters of 3 and 2, its sum is 5
// but z.worked grows by 1. The bool converts to 0 or 1 in the addition.
template <typename Tables>
WorkedConfirmed Zones(const Tables& tables, const Selection& s) {
  WorkedConfirmed z;
  for (const CountTable& t : tables) {
    const TableSum sum = Sum(t, s);
    z.worked += sum.anyWorked;
    z.confirmed += sum.anyConfirmed;
  }
  return z;
}

// Contacts are added up from the country tables alone; the zone tables give only the number of
// zones, so no contact enters the total a second time through its zone.
StatsLine LineFor(const LogSummary& summary, const Selection& s, std::string label) {
  StatsLine line;
  line.label = std::move(label);
  for (const CountryCounts& c : summary.Countries()) {
    const TableSum sum = Sum(c.counts, s);
    line.contacts.worked += sum.worked;
    line.contacts.confirmed += sum.confirmed;
    line.countries.worked += sum.anyWorked;
    line.countries.confirmed += sum.anyConfirmed;
  }
  line.cqZones = Zones(summary.Zones().cq, s);
  line.ituZones = Zones(summary.Zones().itu, s);
  return line;
}

std::string Pair(const WorkedConfirmed& p) {
  // Two 64-bit numbers take at most 20 characters each, so with the space and the final null 42
  // bytes are enough. The usual result is 19 characters wide, which the "%19s" headings in
  // StatsText rely on.
  char text[48];
  std::snprintf(text, sizeof text, "%9lld %9lld", static_cast<long long>(p.worked),
                static_cast<long long>(p.confirmed));
  return text;
}

std::string JsonPair(const WorkedConfirmed& p) {
  return "{\"worked\": " + std::to_string(p.worked) +
         ", \"confirmed\": " + std::to_string(p.confirmed) + "}";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters below; as unsigned values they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", byte);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// With a null key the label is left out, as for the overall line. The key itself is written
// without escaping, so it must be a plain literal such as "band".
std::string JsonLine(const StatsLine& l, const char* key) {
  std::string out = "{";
  if (key != nullptr) {
    out += '"';
    out += key;
    out += "\": ";
    out += JsonString(Cp437ToUtf8(l.label));  // the logbook's own characters
    out += ", ";
  }
  out += "\"contacts\": " + JsonPair(l.contacts) + ", \"countries\": " + JsonPair(l.countries) +
         ", \"cqZones\": " + JsonPair(l.cqZones) + ", \"ituZones\": " + JsonPair(l.ituZones) + "}";
  return out;
}

}  // namespace

LogStats ComputeLogStats(const LogSummary& summary, const BandTable& bands,
                         const ModeTable& modes) {
  LogStats stats;
  stats.overall = LineFor(summary, {1, kModeCount, 1, kBandCount}, "");
  // Bands and modes are numbered from 1 but the arrays start at 0, hence the b - 1 here and the m
  // - 1 below.
  for (int b = 1; b <= kBandCount; ++b)
    stats.bands[static_cast<std::size_t>(b - 1)] =
        LineFor(summary, {1, kModeCount, b, b}, bands.Row(b).name);
  for (int m = 1; m <= kModeCount; ++m)
    stats.modes[static_cast<std::size_t>(m - 1)] =
        LineFor(summary, {m, m, 1, kBandCount}, modes.Name(m));
  return stats;
}

std::string StatsText(const LogStats& stats) {
  std::string out;
  out += "               worked confirmed\n";
  out += "Contacts    " + Pair(stats.overall.contacts) + "\n";
  out += "Countries   " + Pair(stats.overall.countries) + "\n";
  out += "CQ zones    " + Pair(stats.overall.cqZones) + "\n";
  out += "ITU zones   " + Pair(stats.overall.ituZones) + "\n";
  auto table = [&out](const char* title, const auto& lines) {
    out += "\n";
    char head[160];
    std::snprintf(head, sizeof head, "%-5s %19s %19s %19s %19s\n", title, "contacts wkd cfm",
                  "countries wkd cfm", "CQ zones wkd cfm", "ITU zones wkd cfm");
    out += head;
    for (const StatsLine& l : lines) {
      // The logbook's own characters, as UTF-8: a control byte of a damaged
      // header is never sent to the terminal. One column a character.
      std::string label = Cp437ToUtf8(l.label);
      // The padding is measured on the code page 437 label, one byte a character. The converted
      // text can take several bytes for one character, and a "%-5s" would count those bytes and
      // pad too little.
      if (l.label.size() < 5) label.append(5 - l.label.size(), ' ');
      char row[200];
      std::snprintf(row, sizeof row, "%s %s %s %s %s\n", label.c_str(), Pair(l.contacts).c_str(),
                    Pair(l.countries).c_str(), Pair(l.cqZones).c_str(), Pair(l.ituZones).c_str());
      out += row;
    }
  };
  table("Band", stats.bands);
  table("Mode", stats.modes);
  return out;
}

std::string StatsJson(const LogStats& stats, const std::string& logPath) {
  // The path is the system's bytes, most often UTF-8 already.
  std::string out = "{\"logbook\": " + JsonString(ValidUtf8(logPath)) +
                    ",\n \"overall\": " + JsonLine(stats.overall, nullptr) + ",\n \"bands\": [";
  // The separator goes before each element, so no comma follows the last one, which JSON forbids.
  for (std::size_t i = 0; i < stats.bands.size(); ++i)
    out += std::string(i ? ",\n   " : "\n   ") + JsonLine(stats.bands[i], "band");
  out += "],\n \"modes\": [";
  for (std::size_t i = 0; i < stats.modes.size(); ++i)
    out += std::string(i ? ",\n   " : "\n   ") + JsonLine(stats.modes[i], "mode");
  return out + "]}\n";
}

}  // namespace kelvo
