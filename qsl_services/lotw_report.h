// LoTW's report of confirmations (lotwreport.adi): an ADIF file whose
// header carries APP_LoTW_LASTQSL (the time of the newest confirmation in
// it, the next query's qso_qslsince) and APP_LoTW_NUMREC (its number of
// records), one record per confirmed contact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct LotwRecord {
  std::int64_t line = 0;
  std::string call;  // upper case
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  std::string band;  // ADIF band, upper case ("20M"); from FREQ when BAND is missing
  std::string mode, submode;
  bool confirmed = false;  // QSL_RCVD is Y
  std::string received;    // QSLRDATE, YYYYMMDD
  // Why the record cannot be used (damaged, no call, no date); empty when
  // it can.
  std::string problem;
};

struct LotwReport {
  // The file is a whole LoTW report. False: `problem` says in words what it
  // is instead (a web page, a download cut short), and nothing of it may be
  // used.
  bool ok = false;
  std::string problem;
  std::string lastQsl;  // APP_LoTW_LASTQSL, empty when the header has none
  std::vector<LotwRecord> records;
};

// Reads the report in the open file `fd` from its start.
LotwReport ReadLotwReport(int fd);

// "2027-01-02 10:20" of a record, for messages.
std::string RecordTime(const LotwRecord& record);

}  // namespace kelvo
