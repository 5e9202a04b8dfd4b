// The Debian package, built by tools/package.sh as an operator builds it,
// unpacked into a fresh tree and its programs run from there: the tools
// answer and kelvo, on an empty home, reaches the logbook selection with
// the shipped files of the package. And the package's version, which says
// when the tree had changes not committed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

struct Shell {
  int status = -1;
  std::string out;  // standard output, then standard error
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a command line of our own paths and fixed words in /bin/sh.
Shell RunShell(const std::string& command) {
  test::TempDir temp;
  const int status =
      std::system(("(" + command + ") >" + temp.File("out") + " 2>&1 </dev/null").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(temp.File("out"))};
}

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

bool Found(const char* program) {
  return RunShell(std::string("command -v ") + program).status == 0;
}

// The version of a tree: clean, then with an untracked file, then with a
// changed one; the commit is named in the second two.
TEST(PackageVersion, SaysWhenTheTreeHasChangesNotCommitted) {
  if (!Found("git") || !Found("dpkg-parsechangelog"))
    GTEST_SKIP() << "git or dpkg-parsechangelog (dpkg-dev) is not installed";
  test::TempDir tree;
  const std::string cd = "cd " + tree.Path() + " && ";
  const std::string script = "sh " KELVO_SOURCE_DIR "/tools/package-version.sh";
  ASSERT_EQ(RunShell("mkdir -p " + tree.File("debian") +
                     " && cp " KELVO_SOURCE_DIR "/debian/changelog " + tree.File("debian/"))
                .status,
            0);
  const std::string base = LastLine(RunShell(cd + "dpkg-parsechangelog -S Version").out);
  ASSERT_EQ(base.find('+'), std::string::npos) << base;

  // Outside a checkout the version is the changelog's.
  EXPECT_EQ(RunShell(cd + script).out, base + "\n");
  ASSERT_EQ(RunShell(cd + "git init -q . && git add -A && git -c user.name=t -c user.email=t@t "
                          "commit -q -m t")
                .status,
            0);
  const std::string commit = LastLine(RunShell(cd + "git rev-parse --short HEAD").out);
  EXPECT_EQ(RunShell(cd + script).out, base + "\n");
  tree.Write("NEW", "x");
  for (const char* change : {"untracked", "changed"}) {
    if (std::string(change) == "changed") {
      ASSERT_EQ(RunShell(cd + "rm NEW && echo >> debian/changelog").status, 0);
    }
    const std::string version = LastLine(RunShell(cd + script).out);
    EXPECT_EQ(version.rfind(base + "+dirty.", 0), 0u) << change << ": " << version;
    EXPECT_EQ(version.substr(version.size() - commit.size() - 2), ".g" + commit)
        << change << ": " << version;
  }
}

TEST(Package, BuildsInstallsAndRunsFromAFreshTree) {
  if (std::getenv("KELVO_INSIDE_PACKAGE_BUILD"))
    GTEST_SKIP() << "dpkg-buildpackage cannot run here: this is a package build already";
  if (!Found("dpkg-buildpackage") || !Found("dh") || !Found("fakeroot"))
    GTEST_SKIP() << "dpkg-buildpackage cannot run here: it needs dpkg-dev, debhelper and "
                    "fakeroot (Debian and its derivatives)";
  const Shell deps = RunShell("cd " KELVO_SOURCE_DIR " && dpkg-checkbuilddeps -Pnocheck");
  if (deps.status != 0) GTEST_SKIP() << "dpkg-buildpackage cannot run here: " << deps.out;
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";

  const std::string packageDir = KELVO_BINARY_DIR "/package";
  const Shell built =
      RunShell("KELVO_PACKAGE_DIR=" + packageDir + " sh " KELVO_SOURCE_DIR "/tools/package.sh");
  ASSERT_EQ(built.status, 0) << built.out;
  const std::string deb = LastLine(built.out);
  ASSERT_TRUE(FileExists(deb)) << built.out;
  const std::string version = LastLine(RunShell("dpkg-deb -f " + deb + " Version").out);
  const std::string dirty = RunShell("cd " KELVO_SOURCE_DIR " && git status --porcelain").out;
  if (Found("git") && dirty.empty()) {
    EXPECT_EQ(version, LastLine(RunShell("cd " KELVO_SOURCE_DIR " && dpkg-parsechangelog -S "
                                         "Version")
                                    .out));
  } else if (Found("git")) {
    EXPECT_NE(version.find("+dirty."), std::string::npos) << version;
  }
  EXPECT_NE(RunShell("dpkg-deb -f " + deb + " Recommends").out.find("hamradio-files"),
            std::string::npos);

  test::TempDir temp;
  const std::string root = temp.Sub("root"), home = temp.Sub("home");
  ASSERT_EQ(RunShell("dpkg -x " + deb + " " + root).status, 0);
  for (const char* file :
       {"usr/bin/kelvo", "usr/bin/kelvo-log", "usr/bin/kelvo-cty",
        "usr/libexec/kelvo/kelvo-log-draw", "usr/libexec/kelvo/kelvo-log-services",
        "usr/share/kelvo/DXCC.LST", "usr/share/kelvo/KVHELP.HLP", "usr/share/kelvo/QSLMGR.LST",
        "usr/share/kelvo/MODEM.INI", "usr/share/man/man1/kelvo.1.gz",
        "usr/share/man/man1/kelvo-log.1.gz", "usr/share/man/man1/kelvo-cty.1.gz",
        "usr/share/doc/kelvo/README.md.gz", "usr/share/doc/kelvo/changelog.gz",
        "usr/share/doc/kelvo/copyright", "usr/share/bash-completion/completions/kelvo-log"})
    EXPECT_TRUE(FileExists(root + file)) << file;

  const Shell answered = RunShell(root + "usr/bin/kelvo-log --version");
  EXPECT_EQ(answered.status, 0);
  EXPECT_EQ(answered.out, "kelvo " + version + "\n");

  // kelvo-log runs its installed helpers, which find the shipped files from
  // where they lie: a program directory without them gets them (marked, so
  // that the package build's own copy would not pass for them).
  const std::string tool = "env -u KELVO_DATA_DIR KELVO_HOME=", logs = temp.Sub("logs");
  std::ofstream(logs + "IN.ADI")
      << "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.020 <MODE:2>CW <EOR>\n";
  const std::string kelvoLog = root + "usr/bin/kelvo-log ";
  ASSERT_EQ(RunShell(tool + temp.Sub("importer") + " " + kelvoLog + "import " + logs + "LOG.KLV " +
                     logs + "IN.ADI")
                .status,
            0);
  const std::string drawer = temp.Sub("drawer"), shipped = root + "usr/share/kelvo/DXCC.LST";
  const auto unmarked = ReadWholeFile(shipped);
  ASSERT_TRUE(unmarked.has_value());
  std::ofstream(shipped, std::ios::app) << "MARKED";
  const Shell drawn =
      RunShell(tool + drawer + " " + kelvoLog + "chart " + logs + "LOG.KLV " + logs + "C.png");
  EXPECT_EQ(drawn.status, 0) << drawn.out;
  EXPECT_EQ(ReadWholeFile(drawer + "DXCC.LST"), ReadWholeFile(shipped));
  ASSERT_TRUE(WriteFileAtomically(shipped, *unmarked));
  const Shell counted =
      RunShell(tool + drawer + " " + kelvoLog + "lotw upload " + logs + "LOG.KLV --dry-run");
  EXPECT_EQ(counted.status, 0) << counted.out;
  EXPECT_NE(counted.out.find("1 contacts not yet sent to LoTW"), std::string::npos) << counted.out;

  // The installed program finds its shipped files beside it, in the tree.
  test::KelvoRun run = test::KelvoRun::On(home);
  run.program = root + "usr/bin/kelvo";
  run.dataDir = "";
  test::KelvoInTmux k(run);
  ASSERT_TRUE(test::OpenFirstLogBook(k, home + "LOG1"));
  ASSERT_TRUE(k.Exit());
  for (const char* name : {"DXCC.LST", "KVHELP.HLP", "MODEM.INI"})
    EXPECT_EQ(ReadWholeFile(home + name), ReadWholeFile(root + "usr/share/kelvo/" + name)) << name;

  // Named on the command line, the logbook opens without the selection.
  run.arguments = {home + "LOG1.KLV"};
  test::KelvoInTmux again(run);
  ASSERT_TRUE(again.WaitFor("BRISK AMATEUR SOFTWORKS")) << again.Text();
  EXPECT_EQ(again.Text().find(test::kLogBookSelection), std::string::npos) << again.Text();
  again.Enter();
  ASSERT_TRUE(again.WaitGone("BRISK AMATEUR SOFTWORKS")) << again.Text();
  ASSERT_TRUE(again.Exit());
}

}  // namespace
}  // namespace kelvo
