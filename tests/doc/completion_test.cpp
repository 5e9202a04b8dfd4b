// The bash completion of kelvo-log, run by bash with the bash-completion
// library as an interactive shell runs it, on the program of this build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

constexpr const char* kLibrary = "/usr/share/bash-completion/bash_completion";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One bash process runs every case: the script prints one line for each in turn, and the last loop
// takes the lines off the front of the output in the same order.
TEST(KelvoLogCompletion, OffersTheCommandsAndTheirOptions) {
  if (!FileExists(kLibrary)) GTEST_SKIP() << "bash-completion is not installed";
  struct Case {
    const char* words;  // what is typed, the last word the one completed
    const char* offered;
  } cases[] = {
      {"''", "chart check clublog export import listen lotw map rebuild stats"},
      {"im", "import"},
      {"-q ex", "export"},
      {"-", "--help --quiet --version -h -q"},
      {"import --c", "--confirmations"},
      {"stats LOG.KLV --", "--help --json --quiet"},
      {"map LOG.KLV MAP.PDF --", "--band --help --mode --quiet --size"},
      {"import LOG.KLV --mode ''", ""},
      // A command of two usage lines is offered once, with its options.
      {"lo", "lotw"},
      {"lotw upload LOG.KLV --", "--dry-run --help --location --quiet --since"},
      {"listen LOG.KLV --", "--help --quiet --udp"},
      {"listen LOG.KLV --udp ''", ""},
  };
  test::TempDir temp;
  // The shell function offered sets the variables bash itself would fill before calling a
  // completion function. COMP_CWORD is the index of the last word: "kelvo-log im" has two words,
  // so it is 1.
  std::string script = std::string("source ") + kLibrary +
                       "\nsource " KELVO_SOURCE_DIR
                       "/doc/kelvo-log.bash\n"
                       "offered() {\n"
                       "  COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                       "  COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()\n"
                       "  _kelvo_log\n"
                       "  printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '; echo\n"
                       "}\n";
  // The words go in unquoted, so the shell splits them; '' stays as an empty last word, as when
  // nothing is typed yet.
  for (const Case& c : cases)
    script += "offered " KELVO_LOG_PROGRAM " " + std::string(c.words) + "\n";
  temp.Write("complete.sh", script);
  const int status =
      std::system(("bash " + temp.File("complete.sh") + " >" + temp.File("out") + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(temp.File("out"));
  std::string out = Slurp(temp.File("out"));
  for (const Case& c : cases) {
    // Output that ends early leaves an empty line here, which fails, since every expected text
    // ends in a blank.
    const std::string line = out.substr(0, out.find('\n'));
    out.erase(0, line.size() + 1);
    // Each offered word comes out with a blank behind it. With no words printf still runs its
    // format once, so nothing offered reads as a single blank.
    const std::string expected = *c.offered ? std::string(c.offered) + " " : " ";
    EXPECT_EQ(line, expected) << "kelvo-log " << c.words;
  }
}

}  // namespace
}  // namespace kelvo
