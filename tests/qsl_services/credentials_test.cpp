// The logins of the services: ~/.netrc as curl reads it, a file others may
// read refused, and the password kept out of every message.
#include "qsl_services/credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "qsl_services/http_client.h"
#include "qsl_services/lotw_download.h"
#include "tests/qsl_services/service_stand_in.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using namespace test;

// Follows a login from the text of a .netrc file to the error messages of a failed download. The
// parser is tried on plain text first, then the reading of a real file, where the permissions are
// checked as well. After that come the masking of a password in a message and whole requests that
// fail in different ways, with each message searched for the password.
TEST(NetrcTest, FindsTheEntryOfTheMachine) {
  // A value ends at the next blank unless quoted, so "x y" gives x. A macdef body lasts until an
  // empty line, and the machine entry inside it is passed over. A default entry serves only when
  // the name is not found, even if it comes first.
  struct Case {
    const char* text;
    const char* machine;
    NetrcStatus status;
    const char* login;
    const char* password;
  } cases[] = {
      {"machine lotw.arrl.org login QH6ME password s3cret\n", "lotw.arrl.org", NetrcStatus::Found,
       "QH6ME", "s3cret"},
      {"machine example.org login a password b\nmachine lotw.arrl.org\n  login QH6ME\n  password "
       "x y\n",
       "lotw.arrl.org", NetrcStatus::Found, "QH6ME", "x"},
      {"machine clublog.org login me@example.org password \"with \\\"quote\\\" and blank\"",
       "clublog.org", NetrcStatus::Found, "me@example.org", "with \"quote\" and blank"},
      {"macdef init\nmachine lotw.arrl.org login no password no\n\nmachine lotw.arrl.org login "
       "yes password yes\n",
       "lotw.arrl.org", NetrcStatus::Found, "yes", "yes"},
      {"default login anon password guest\nmachine lotw.arrl.org login QH6ME password p\n",
       "lotw.arrl.org", NetrcStatus::Found, "QH6ME", "p"},
      {"machine example.org login a password b\ndefault login anon password guest\n", "clublog.org",
       NetrcStatus::Found, "anon", "guest"},
      {"machine example.org login a password b\n", "lotw.arrl.org", NetrcStatus::NoEntry, "", ""},
      // The name alone, never a name it ends with.
      {"machine lotw.arrl.org.example.net login a password b\n", "lotw.arrl.org",
       NetrcStatus::NoEntry, "", ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a login left from the case before cannot hide that NoEntry fills in
    // nothing.
    Credentials got;
    EXPECT_EQ(FindNetrcEntry(c.text, c.machine, got), c.status) << c.text;
    EXPECT_EQ(got.login, c.login) << c.text;
    EXPECT_EQ(got.password.Reveal(), c.password) << c.text;
  }
}

TEST(NetrcTest, RefusesAFileOthersMayRead) {
  TempDir dir;
  dir.Write(".netrc", "machine lotw.arrl.org login QH6ME password s3cret\n");
  const std::string path = dir.File(".netrc");
  Credentials got;
  // Only the mode differs between the two reads; the content stays the same, so the refusal comes
  // from the permissions.
  chmod(path.c_str(), 0644);
  EXPECT_EQ(ReadNetrc(path, kLotwMachine, got), NetrcStatus::ReadableByOthers);
  // The refusal hands out nothing, although the file holds a matching entry.
  EXPECT_TRUE(got.password.Empty());
  EXPECT_NE(NetrcProblem(NetrcStatus::ReadableByOthers, path, kLotwMachine).find("chmod 600"),
            std::string::npos);
  chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadNetrc(path, kLotwMachine, got), NetrcStatus::Found);
  EXPECT_EQ(got.password.Reveal(), "s3cret");
  // A missing file has a status of its own, apart from a file without the entry.
  EXPECT_EQ(ReadNetrc(dir.File("none"), kLotwMachine, got), NetrcStatus::NoFile);
}

TEST(NetrcTest, RedactedHidesThePasswordAndItsUrlForm) {
  // The ampersand and the blank are escaped in a URL, so the password has two spellings, and both
  // must be masked.
  const Secret secret("p&ss word");
  EXPECT_EQ(Redacted("GET /x?login=a&password=p%26ss%20word failed: p&ss word", secret),
            "GET /x?login=a&password=******** failed: ********");
}

// Errors of real requests: a closed port, a server whose certificate is
// not trusted, a stalled transfer. None names the password.
TEST(HttpsTest, FailuresAreToldWithoutThePassword) {
  StandInService lotw(StandInService::Kind::Lotw);
  lotw.Serve(std::string(200, ' '));
  Credentials login;
  login.login = "stall";
  // The & makes the plain and the URL form differ, while "hunter2" is common to both, so one
  // search below covers either.
  login.password = Secret("hunter2&more");
  HttpLimits quick;
  // Keeps the wait for the stalled transfer short.
  quick.stallSeconds = 1;
  {
    // Not trusted: KELVO_CA_FILE is not set.
    ScopedEnv url("KELVO_LOTW_URL", lotw.Url());
    ScopedEnv noCa("KELVO_CA_FILE", "");
    const LotwReport r = FetchLotwReport(login, kLotwEverything, quick);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("certificate cannot be verified"), std::string::npos) << r.problem;
    EXPECT_EQ(r.problem.find("hunter2"), std::string::npos) << r.problem;
  }
  {
    ScopedEnv url("KELVO_LOTW_URL", lotw.Url());
    ScopedEnv ca("KELVO_CA_FILE", lotw.CertFile());
    const LotwReport r = FetchLotwReport(login, kLotwEverything, quick);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("did not answer in time"), std::string::npos) << r.problem;
    EXPECT_EQ(r.problem.find("hunter2"), std::string::npos) << r.problem;
  }
  {
    // A port nobody listens on.
    ScopedEnv url("KELVO_LOTW_URL", "https://127.0.0.1:1/lotwreport.adi?password=hunter2&more");
    // Here the address itself holds the password, so a message that quoted it unmasked would give
    // the password away.
    const LotwReport r = FetchLotwReport(login, kLotwEverything, quick);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("cannot be reached"), std::string::npos) << r.problem;
    EXPECT_EQ(r.problem.find("hunter2"), std::string::npos) << r.problem;
  }
}

}  // namespace
}  // namespace kelvo
