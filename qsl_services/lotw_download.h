// Fetching LoTW's report of confirmations over HTTPS.
#pragma once

#include <string>

#include "qsl_services/credentials.h"
#include "qsl_services/http_client.h"
#include "qsl_services/lotw_report.h"

namespace kelvo {

inline constexpr const char* kLotwReportUrl = "https://lotw.arrl.org/lotwuser/lotwreport.adi";

// KELVO_LOTW_URL when set, else LoTW's own address.
std::string LotwReportUrl();

// The qso_qslsince of the first query of a logbook: everything.
inline constexpr const char* kLotwEverything = "1900-01-01";

// GET of the report of confirmations since `since` ("YYYY-MM-DD" or
// APP_LoTW_LASTQSL's "YYYY-MM-DD HH:MM:SS"). A failure of the network or a
// reply that is no whole report comes back with report.ok false and
// report.problem in words; the password is in neither.
LotwReport FetchLotwReport(const Credentials& credentials, const std::string& since,
                           const HttpLimits& limits = {});

}  // namespace kelvo
