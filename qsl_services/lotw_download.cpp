/*
 * Downloads the report into a temporary file instead of memory and passes its descriptor to the
 * report reader, with a failure at any stage returned as text in `problem`.
 */
#include "qsl_services/lotw_download.h"

#include <cstdio>
#include <cstdlib>

namespace kelvo {

std::string LotwReportUrl() {
  const char* url = std::getenv("KELVO_LOTW_URL");
  // A variable that is set but empty counts as unset.
  return url != nullptr && *url != '\0' ? url : kLotwReportUrl;
}

LotwReport FetchLotwReport(const Credentials& credentials, const std::string& since,
                           const HttpLimits& limits) {
  LotwReport report;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    report.problem = "no room for the report in the temporary directory";
    return report;
  }
  // The password is part of the query, so the complete address is held as a Secret too.
  Secret url(WithQuery(LotwReportUrl(), {{"login", credentials.login},
                                         {"password", credentials.password.Reveal()},
                                         {"qso_query", "1"},
                                         {"qso_qsl", "yes"},
                                         {"qso_qslsince", since}}));
  const HttpReply reply = HttpGetToFile(url.Reveal(), file, limits, credentials.password);
  if (!reply.ok) {
    report.problem = "LoTW could not be asked: " + reply.error;
  } else if (reply.status != 200) {
    report.problem = "LoTW answered with HTTP status " + std::to_string(reply.status);
  } else {
    // No rewind is needed: HttpGetToFile has flushed the stream, and the reader positions the
    // descriptor itself.
    report = ReadLotwReport(fileno(file));
    if (!report.ok) report.problem = "LoTW's answer was not taken: " + report.problem;
  }
  // Closing also deletes the temporary file, so the report must be fully read by now.
  std::fclose(file);
  return report;
}

}  // namespace kelvo
