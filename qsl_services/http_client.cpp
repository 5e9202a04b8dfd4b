/*
 * Runs one blocking libcurl transfer per call, either a GET streamed into the caller's file or a
 * form POST collected in memory. Both entry points make their own handle, choose where the reply
 * goes and pass the handle to Perform, which sets the shared options, runs the transfer and turns
 * the outcome into an HttpReply. Handles are not reused, so one request leaves no options behind
 * for the next. Query strings and form bodies go through the same encoder.
 */
#include "qsl_services/http_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace kelvo {

namespace {

// 1,048,576 bytes. This bounds the memory used, not the transfer: a longer reply still succeeds
// with its tail dropped.
constexpr std::size_t kMostBodyKept = 1 << 20;

// The public functions call this before curl_easy_init; call_once makes threads that arrive
// together wait until the one initialisation is complete.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Encoded(CURL* curl, const std::string& text) {
  char* e = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
  // A failed escape returns null, and a std::string must not be built from a null pointer.
  std::string out = e != nullptr ? e : "";
  curl_free(e);
  return out;
}

std::string FormText(CURL* curl, const FormFields& fields) {
  std::string out;
  // The fields {"a", "1 2"} and {"b", "x&y"} give a=1%202&b=x%26y, so separators inside a value
  // cannot split it.
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += Encoded(curl, name);
    out += '=';
    out += Encoded(curl, value);
  }
  return out;
}

// fwrite counts whole items, hence the multiplication back to bytes. A result short of the bytes
// offered makes libcurl stop with CURLE_WRITE_ERROR.
size_t ToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

size_t ToString(char* data, size_t size, size_t count, void* text) {
  auto* body = static_cast<std::string*>(text);
  const std::size_t n = size * count;
  // With 1,048,570 bytes held and 100 arriving, 6 are appended. The size test comes first so that
  // the subtraction is done only below the cap.
  if (body->size() < kMostBodyKept) body->append(data, std::min(n, kMostBodyKept - body->size()));
  // Dropped bytes are reported as taken, because a smaller number would abort the transfer.
  return n;
}

// A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. The flag is
// atomic, so another thread may set it meanwhile.
int Cancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// What a failed transfer means, in words.
std::string Why(CURLcode code, const char* detail) {
  std::string what;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      what = "the server's name cannot be found (no network?)";
      break;
    case CURLE_COULDNT_CONNECT:
      what = "the server cannot be reached (no network, or the server is down)";
      break;
    case CURLE_OPERATION_TIMEDOUT:
      what = "the server did not answer in time";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      what = "the server's certificate cannot be verified";
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      what = "the transfer was cut short";
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      what = "given up: the program is closing";
      break;
    case CURLE_WRITE_ERROR:
      what = "the reply could not be stored (is the disk full?)";
      break;
    default:
      what = curl_easy_strerror(code);
  }
  if (detail != nullptr && *detail != '\0') what += std::string(" (") + detail + ")";
  return what;
}

HttpReply Perform(CURL* curl, const std::string& url, const HttpLimits& limits,
                  const Secret& secret) {
  HttpReply reply;
  // Zeroed so that Why finds an empty string when libcurl writes no detail.
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to name the host being contacted, besides having a valid
  // chain.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  // No data for stallSeconds: fewer than one byte a second over that time.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kelvo/3.01");
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  if (limits.cancel != nullptr) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Cancelled);
    // libcurl takes a plain void pointer; Cancelled casts it back to const and only loads it.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(limits.cancel));
    // Progress callbacks are off by default, and without this Cancelled would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  if (const char* ca = std::getenv("KELVO_CA_FILE"); ca != nullptr && *ca != '\0') {
    // The file besides the system's certificates, not instead of them.
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
    curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
  }
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error status is still a completed exchange, so callers must test `status` as well as
  // `ok`. It stays 0 when no response arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  if (code == CURLE_OK) {
    reply.ok = true;
  } else {
    reply.error = Redacted(Why(code, detail), secret);
  }
  std::fill(std::begin(detail), std::end(detail), '\0');
  return reply;
}

}  // namespace

std::string WithQuery(const std::string& url, const FormFields& query) {
  GlobalInit();
  CURL* curl = curl_easy_init();
  // An address that already has a query is extended: "r?a=1" gains "&b=2", while "r" gains "?b=2".
  std::string out = url + (url.find('?') == std::string::npos ? "?" : "&") + FormText(curl, query);
  curl_easy_cleanup(curl);
  return out;
}

HttpReply HttpGetToFile(const std::string& url, std::FILE* into, const HttpLimits& limits,
                        const Secret& secret) {
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return {false, 0, {}, "the network library cannot start"};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, into);
  HttpReply reply = Perform(curl, url, limits, secret);
  curl_easy_cleanup(curl);
  // fwrite buffers, so a full disk may show only here. The flush also lets the caller read the
  // file through its descriptor. An earlier transfer error keeps its own message.
  if (std::fflush(into) != 0 && reply.ok) {
    reply.ok = false;
    reply.error = "the reply could not be stored (is the disk full?)";
  }
  return reply;
}

HttpReply HttpPostForm(const std::string& url, const FormFields& fields, const HttpLimits& limits,
                       const Secret& secret) {
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return {false, 0, {}, "the network library cannot start"};
  std::string form = FormText(curl, fields);
  HttpReply reply;
  std::string body;
  // libcurl keeps this pointer without copying the text, so `form` must stay unchanged until the
  // transfer is over.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  reply = Perform(curl, url, limits, secret);
  // A server may echo what was posted, so the secret is taken out before the body leaves this
  // function.
  reply.body = Redacted(std::move(body), secret);
  curl_easy_cleanup(curl);
  // Comes after the cleanup, since the handle points into this text until then.
  Secret(std::move(form)).Wipe();
  return reply;
}

}  // namespace kelvo
