// HTTPS requests through libcurl with the certificates verified: the
// system's trusted certificates and, when KELVO_CA_FILE names one, that
// file besides (for a test server). Nothing turns verification off.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "qsl_services/credentials.h"

namespace kelvo {

struct HttpLimits {
  long connectSeconds = 15;  // to make the connection
  long stallSeconds = 60;    // without a byte arriving
  // When set and true, a transfer under way is given up (the program is
  // closing); may be null.
  const std::atomic<bool>* cancel = nullptr;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
  // The exchange took place (whatever the status); false: `error` says in
  // words why not (no network, a certificate that does not verify, a
  // server that stalled, a transfer cut short).
  bool ok = false;
  long status = 0;
  std::string body;  // for a request into memory
  std::string error;
};

// `url` with the fields as its query, each URL-encoded.
std::string WithQuery(const std::string& url, const FormFields& query);

// GET of `url` into `into` (a file opened for writing). The secret is
// kept out of `error`.
HttpReply HttpGetToFile(const std::string& url, std::FILE* into, const HttpLimits& limits,
                        const Secret& secret);
// POST of the fields as a form; the reply's body into memory (at most 1 MB
// is kept).
HttpReply HttpPostForm(const std::string& url, const FormFields& fields, const HttpLimits& limits,
                       const Secret& secret);

}  // namespace kelvo
