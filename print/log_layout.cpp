#include "print/log_layout.h"

#include "print/control_codes.h"
#include "print/line_text.h"

namespace kelvo::print {

std::array<std::string, kLogHeadingLines> LogHeaderLines(const std::string& ownCall,
                                                         const std::string& logFileName) {
  std::string first =
      "Station Log of " + std::string(BoldOn) + ownCall + std::string(BoldOff) + Spaces(28);
  InsertAt(first, 52, "Log Used - " + logFileName);
  return {
      first, "",
      "QSO     Date     Satation                      His My                        QSL      "
      "                                         Zone",
      "No.     mm/dd/yy Call       Time  Mode Freq    RST RST Name     QTH          S R QSL Via "
      "State  County      Country           CQ ITU",
      ""};
}

std::string LogLine(const EntryForm& f, std::int32_t recordNo) {
  std::string line;
  line.reserve(132);
  line += PadTo(std::to_string(recordNo), 7);
  line += ' ';
  line += DateWithSlashes(f.date);
  line += ' ';
  line += PadCut(f.call, 13, 10);
  line += ' ';
  line += TimeWithColon(f.time);
  line += ' ';
  line += PadTo(f.mode, 4);
  line += ' ';
  line += PadTo(f.freq, 7);
  line += ' ';
  line += PadTo(f.hisRst, 3);
  line += ' ';
  line += PadTo(f.myRst, 3);
  line += ' ';
  line += PadCut(f.name, 10, 8);
  line += ' ';
  line += PadCut(f.qth, 15, 12);
  line += ' ';
  line += f.qslSent;
  line += ' ';
  line += f.qslReceived;
  line += ' ';
  line += PadTo(f.qslVia, 8);
  line += ' ';
  line += PadTo(f.state, 3);
  line += "   ";
  line += PadCut(f.county, 15, 11);
  line += ' ';
  line += PadCut(f.country, 21, 17);
  line += ' ';
  line += f.cqZone;
  line += ' ';
  line += f.ituZone;
  return line;
}

std::string LogRemarkLine(const EntryForm& form) { return Spaces(8) + form.remark; }

}  // namespace kelvo::print
