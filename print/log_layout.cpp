/*
 * Builds the text of the printed log without sending it anywhere. Titles and contact fields are
 * laid out separately, so a changed field width in LogLine needs the same change in the two title
 * lines of LogHeaderLines. The caller puts the returned lines on the page in order.
 */
#include "print/log_layout.h"

#include "print/control_codes.h"
#include "print/line_text.h"
#include "print/print_job.h"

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

// With date 8, time 5, one column per QSL mark and two per zone, the fields take 114 columns; 17
// blanks between the 18 fields make 131, within kPrintLineWidth. The QSL marks and zones go in
// unpadded, so a shorter text there would shift the columns after it.
std::string LogLine(const EntryForm& f, std::int32_t recordNo) {
  // The columns, one blank between each two.
  const std::string fields[] = {PadTo(std::to_string(recordNo), 7),
                                DateWithSlashes(f.date),
                                PadCut(f.call, 13, 10),
                                TimeWithColon(f.time),
                                PadTo(f.mode, 4),
                                PadTo(f.freq, 7),
                                PadTo(f.hisRst, 3),
                                PadTo(f.myRst, 3),
                                PadCut(f.name, 10, 8),
                                PadCut(f.qth, 15, 12),
                                f.qslSent,
                                f.qslReceived,
                                PadTo(f.qslVia, 8),
                                PadTo(f.state, 3) + "  ",  // three blanks before the county
                                PadCut(f.county, 15, 11),
                                PadCut(f.country, 21, 17),
                                f.cqZone,
                                f.ituZone};
  std::string line;
  line.reserve(kPrintLineWidth);
  for (const std::string& field : fields) {
    if (!line.empty()) line += ' ';
    line += field;
  }
  return line;
}

// Eight blanks are the record number's 7 columns and its separator, so the remark starts under the
// date.
std::string LogRemarkLine(const EntryForm& form) { return Spaces(8) + form.remark; }

}  // namespace kelvo::print
