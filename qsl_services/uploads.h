// Sending contacts to the services: to LoTW through TQSL (the contacts not
// yet sent written to a temporary ADIF file, signed and uploaded by TQSL),
// and to Club Log's real-time interface one at a time. Each marks in the
// kept fields only what the service accepted, once it said so.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "adif/contact_fields.h"
#include "logbook/logbook_file.h"
#include "platform/clock.h"
#include "qsl_services/credentials.h"
#include "qsl_services/http_client.h"
#include "qsl_services/service_marks.h"
#include "qsl_services/tqsl_runner.h"
#include "summary/rebuild_summary.h"

namespace kelvo {

// Writes contacts `numbers` of the log as an ADIF file at `path` (made with
// mode 0600), each with its kept fields as export writes it; false when a
// contact cannot be read or the file written.
bool WriteContactsAdif(const LogBookFile& log, const ExportTables& tables, const ServiceMarks& kept,
                       const std::vector<std::int32_t>& numbers, const std::string& path,
                       const DateTime& now, std::string& failure);

struct LotwUploadOptions {
  std::string location;  // TQSL's station location
  std::string since;     // YYYYMMDD, empty for all
  bool dryRun = false;   // count and write, but run nothing and mark nothing
  std::string program = kTqslProgram;
  std::chrono::seconds limit = kTqslLimit;
};

struct LotwUploadResult {
  std::int64_t contacts = 0;  // not yet sent (of the date range)
  std::int64_t marked = 0;    // marked as sent now
  bool ran = false;           // TQSL was run
  TqslResult tqsl;
  // Done as far as the service is concerned: nothing to send, a dry run,
  // or TQSL's code marked the contacts. False: `failure` says why in words.
  bool ok = false;
  std::string failure;
};

LotwUploadResult UploadToLotw(const LogBookFile& log, const ExportTables& tables,
                              ServiceMarks& kept, const LotwUploadOptions& options,
                              const DateTime& now);

inline constexpr const char* kClubLogUrl = "https://clublog.org/realtime.php";
// KELVO_CLUBLOG_URL when set, else Club Log's own address.
std::string ClubLogUrl();

struct ClubLogOptions {
  std::string url;
  std::string apiKey;    // KELVO_CLUBLOG_API
  std::string callsign;  // the log's call (the operator's own)
  HttpLimits limits;
};

struct ClubLogResult {
  std::int64_t contacts = 0;            // tried
  std::int64_t accepted = 0;            // marked as sent (duplicates among them)
  std::int64_t duplicates = 0;          // of the accepted: Club Log had them already
  std::int64_t rejected = 0;            // 400: the reason in `rejections`
  std::int64_t later = 0;               // a server error or the network: left for the next run
  std::vector<std::string> rejections;  // "CALL 2027-01-02 10:20: reason"
  std::vector<std::int32_t> answered;   // the contacts taken or rejected
  bool refused = false;                 // 403: the run stopped at once
  bool stopped = false;                 // the operator stopped it
  // Every contact was answered (accepted or rejected). False: `failure`
  // says why not.
  bool ok = false;
  std::string failure;
};

// Sends contacts `numbers`, one request each, and marks each one accepted
// (CLUBLOG_QSO_UPLOAD_STATUS Y, CLUBLOG_QSO_UPLOAD_DATE) as soon as its
// answer arrives. A 403 (wrong login, password or key) stops at once; a
// network failure stops too, leaving the rest for the next run.
// `progress` (may be null) is told of each contact and asked before each
// whether to stop (`stopped` then; the rest is left for the next run).
ClubLogResult UploadToClubLog(const LogBookFile& log, const ExportTables& tables,
                              ServiceMarks& kept, const Credentials& credentials,
                              const ClubLogOptions& options,
                              const std::vector<std::int32_t>& numbers, const DateTime& now,
                              SummaryProgress* progress = nullptr);

}  // namespace kelvo
