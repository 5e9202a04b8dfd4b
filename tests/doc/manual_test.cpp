// The manual pages against the programs: the options and commands a page
// names are those the program's --help names, and the environment of the
// pages is that of the README's settings tables. The names are parsed from
// both sides, so a new command or setting needs no change here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using Names = std::set<std::string>;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty text. For a manual page that gives no sections at
// all, which the first test asserts against.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `command` is our own program and fixed words: no quoting needed.
ProgramRun RunCommand(const std::string& command, const std::string& env = "") {
  test::TempDir temp;
  ProgramRun run;
  // env stands before the command as shell assignments. Input comes from /dev/null, so a program
  // that reads it meets the end of the file instead of waiting.
  const std::string line =
      env + " " + command + " >" + temp.File("out") + " 2>" + temp.File("err") + " </dev/null";
  const int status = std::system(line.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(temp.File("out"));
  run.err = Slurp(temp.File("err"));
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every option a text names: "-x" or "--word" at the start or after a
// blank or one of [ | , * ( (so "kelvo-log" names none).
Names OptionsIn(const std::string& text) {
  Names found;
  // Tests the index first, as a dash may be the text's last character, and the cast keeps islower
  // from getting a negative value.
  auto letter = [&](std::size_t i) {
    return i < text.size() && std::islower(static_cast<unsigned char>(text[i]));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' || (i > 0 && std::string(" \t[|,*(").find(text[i - 1]) == std::string::npos))
      continue;
    std::size_t start = i, end = i + 1;
    if (end < text.size() && text[end] == '-') ++end;
    // One or two dashes must be followed by a small letter, so "-1", "---" and a lone dash are
    // passed over.
    if (!letter(end)) continue;
    // Stops at the first character that is no letter, digit or dash, so "--mode=1" yields
    // "--mode".
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-'))
      ++end;
    while (text[end - 1] == '-') --end;
    found.insert(text.substr(start, end - start));
    // The loop's own step then passes the character that ended the word, which the next dash still
    // sees before it: in "-q|--quiet" the search goes on at "--quiet".
    i = end;
  }
  return found;
}

// A page in scdoc's markup, taken apart by sections ("# NAME").
struct ManPage {
  std::map<std::string, std::vector<std::string>> sections;

  static ManPage Read(const std::string& path) {
    ManPage page;
    // Lines before the first heading, such as the page's title, go under the empty name. "## "
    // headings do not match "# " and stay in their section as plain lines.
    std::string section;
    for (const std::string& line : Lines(Slurp(path))) {
      if (line.rfind("# ", 0) == 0)
        section = line.substr(2);
      else
        page.sections[section].push_back(line);
    }
    return page;
  }

  // The options of the definition lines ("*-q*, *--quiet*", nested ones
  // too) and of the commands' lines, in every section.
  Names Options() const {
    Names all;
    // A line starting with a bold small-letter word counts as a command in COMMANDS alone;
    // elsewhere it is ordinary text and its options are left out.
    for (const auto& [name, lines] : sections)
      for (const std::string& line : lines)
        if (IsDefinition(line) || (name == "COMMANDS" && CommandOf(line) != ""))
          all.merge(OptionsIn(line));
    return all;
  }

  // The commands of COMMANDS ("*export* _LOG.KLV_ ...") with their options:
  // those of the command's line and of the definitions under it.
  std::map<std::string, Names> Commands() const {
    std::map<std::string, Names> commands;
    // The command whose entry is being read. Definitions before the first command belong to none
    // and are dropped.
    std::string current;
    auto found = sections.find("COMMANDS");
    // A page without the section gives an empty map, which agrees with a --help such as "usage:
    // kelvo [LOG.KLV]" that lists no command.
    if (found == sections.end()) return commands;
    for (const std::string& line : found->second) {
      if (std::string name = CommandOf(line); !name.empty()) {
        current = name;
        commands[current] = OptionsIn(line);
      } else if (!current.empty() && IsDefinition(line)) {
        commands[current].merge(OptionsIn(line));
      }
    }
    return commands;
  }

  // The variables the ENVIRONMENT defines ("*KELVO_COM1* ... *KELVO_COM4*").
  Names Environment() const {
    Names names;
    auto found = sections.find("ENVIRONMENT");
    if (found == sections.end()) return names;
    for (const std::string& line : found->second) {
      if (line.empty() || line[0] != '*') continue;
      // Each word is judged alone: in "*P_ONE* ... *P_TWO*" the points are dropped and both names
      // kept, but a name between them that is not written out is not added.
      std::istringstream words(line);
      for (std::string w; words >> w;)
        if (w.size() > 2 && w.front() == '*' && w.back() == '*' &&
            IsVariable(w.substr(1, w.size() - 2)))
          names.insert(w.substr(1, w.size() - 2));
    }
    return names;
  }

  static bool IsVariable(const std::string& name) {
    return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
  }
  static bool IsDefinition(const std::string& line) {
    const std::size_t text = line.find_first_not_of('\t');
    return text != std::string::npos && line.compare(text, 2, "*-") == 0;
  }
  static std::string CommandOf(const std::string& line) {
    if (line.size() < 3 || line[0] != '*' || !std::islower(static_cast<unsigned char>(line[1])))
      return "";
    // "*export* _LOG.KLV_" has end 7 and gives "export". Without a closing asterisk find gives
    // npos and the name is the rest of the line, which passes only if it is all small letters and
    // dashes.
    const std::size_t end = line.find('*', 1);
    const std::string name = line.substr(1, end - 1);
    return name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos ? name : "";
  }
};

// The commands a usage lists: "  kelvo-log export ...", "usage: kelvo-cty
// convert ...", "       kelvo-cty lookup ...".
Names CommandsInUsage(const std::string& usage, const std::string& program) {
  Names names;
  for (std::string line : Lines(usage)) {
    if (line.rfind("usage:", 0) == 0) line = line.substr(6);
    const std::size_t text = line.find_first_not_of(' ');
    // The blank after the program's name matters: looking for "kelvo " does not take a line of
    // "kelvo-log export" for one of kelvo's.
    if (text == std::string::npos || line.compare(text, program.size() + 1, program + " ") != 0)
      continue;
    std::string word = line.substr(text + program.size() + 1);
    word = word.substr(0, word.find(' '));
    // What follows the name counts only if it is a small-letter word, so "-h" and "[LOG.KLV]" are
    // no commands.
    if (!word.empty() && std::islower(static_cast<unsigned char>(word[0])) &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos)
      names.insert(word);
  }
  return names;
}

std::string Listed(const Names& names) {
  std::string text;
  for (const std::string& n : names) text += " " + n;
  return text.empty() ? " (none)" : text;
}

struct Program {
  const char* name;
  std::string binary;
  bool helpPerCommand;  // "PROGRAM COMMAND --help" tells that command alone
};

const Program kPrograms[] = {
    {"kelvo", KELVO_PROGRAM, false},
    {"kelvo-log", KELVO_LOG_PROGRAM, true},
    {"kelvo-cty", KELVO_CTY_PROGRAM, false},
};

std::string PagePath(const char* program) {
  return std::string(KELVO_SOURCE_DIR "/doc/") + program + ".1.scd";
}

TEST(ManualPages, NameTheOptionsAndCommandsOfTheirProgramsHelp) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const ManPage page = ManPage::Read(PagePath(p.name));
    ASSERT_FALSE(page.sections.empty()) << PagePath(p.name);
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
      EXPECT_TRUE(page.sections.count(section)) << "no section " << section;

    const ProgramRun help = RunCommand(p.binary + " --help");
    ASSERT_EQ(help.status, 0) << help.err;
    // Collects the general help and, where commands have their own, those too, since the page's
    // options are compared as one set at the end.
    std::string allHelp = help.out;
    const Names commands = CommandsInUsage(help.out, p.name);
    const std::map<std::string, Names> pageCommands = page.Commands();
    Names onPage;
    for (const auto& [name, options] : pageCommands) onPage.insert(name);
    EXPECT_EQ(onPage, commands) << "on the page:" << Listed(onPage)
                                << "\nin --help:" << Listed(commands);

    if (p.helpPerCommand) {
      for (const std::string& command : commands) {
        const ProgramRun own = RunCommand(p.binary + " " + command + " --help");
        ASSERT_EQ(own.status, 0) << command << ": " << own.err;
        allHelp += own.out;
        const auto entry = pageCommands.find(command);
        // A command missing from the page counts as having no options, so its own help's options
        // show up in the message.
        const Names pageOptions = entry == pageCommands.end() ? Names{} : entry->second;
        EXPECT_EQ(pageOptions, OptionsIn(own.out))
            << command << " on the page:" << Listed(pageOptions)
            << "\nin its --help:" << Listed(OptionsIn(own.out));
      }
    }
    EXPECT_EQ(page.Options(), OptionsIn(allHelp))
        << "on the page:" << Listed(page.Options()) << "\nin --help:" << Listed(OptionsIn(allHelp));
  }
}

// The variables of the README's settings tables (those whose first column
// is "Setting"), those of "Set-up" (the build's and the test scripts') left
// out: the names in their first cells.
Names ReadmeSettings(const std::string& readme) {
  Names names;
  // setUp lasts from one "## " heading to the next, through any "### " below it; settings ends
  // with the first line that is not part of a table.
  bool setUp = false, settings = false;
  for (const std::string& line : Lines(readme)) {
    if (line.rfind("## ", 0) == 0) setUp = line.rfind("## Set-up", 0) == 0;
    if (line.rfind("|", 0) != 0) {
      settings = false;
      continue;
    }
    if (line.rfind("| Setting |", 0) == 0) settings = true;
    if (setUp || !settings) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    // Goes from one pair of backquotes to the next. In " `A`, `B` " the first pair is at 1 and 3,
    // the search resumes at 4 and finds the next at 6.
    for (std::size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
      const std::size_t end = cell.find('`', at + 1);
      if (end == std::string::npos) break;
      const std::string name = cell.substr(at + 1, end - at - 1);
      if (ManPage::IsVariable(name)) names.insert(name);
      at = end + 1;
    }
  }
  return names;
}

TEST(ManualPages, TellEveryEnvironmentVariableOfTheReadme) {
  const std::string readme = Slurp(KELVO_SOURCE_DIR "/README.md");
  const Names settings = ReadmeSettings(readme);
  // Guards the loops below: if the parser found nothing, the comparison from README to pages would
  // pass without checking a name.
  for (const char* known : {"KELVO_HOME", "SHELL", "KELVO_COM4", "KELVO_RIG_MODEL"})
    ASSERT_TRUE(settings.count(known)) << known << " not found in" << Listed(settings);
  EXPECT_FALSE(settings.count("KELVO_JOBS")) << "the test scripts' settings are not the program's";
  // One set for all pages, as a setting needs to be on just one of them.
  Names documented;
  for (const Program& p : kPrograms)
    documented.merge(ManPage::Read(PagePath(p.name)).Environment());
  for (const std::string& name : settings)
    EXPECT_TRUE(documented.count(name)) << name << " is in the README but on no manual page";
  // The way back is looser: the name in backquotes anywhere in the README is enough, also outside
  // the settings tables.
  for (const std::string& name : documented)
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos)
        << name << " is on a manual page but not in the README";
}

TEST(ManualPages, TheOptionsAndCommandsAreFoundAsWritten) {
  // The parsers themselves, on the forms the pages and usages use.
  EXPECT_EQ(OptionsIn("kelvo-log [*-q*|*--quiet*] x-y --mode=1 (-h, --no-x-)"),
            (Names{"-q", "--quiet", "--mode", "-h", "--no-x"}));
  EXPECT_EQ(CommandsInUsage("usage: kelvo-cty convert A B\n       kelvo-cty lookup L\n"
                            "  kelvo-cty -h | --help\nother kelvo-cty x\n",
                            "kelvo-cty"),
            (Names{"convert", "lookup"}));
  const test::TempDir temp;
  temp.Write("p.1.scd",
             "p(1)\n\n# OPTIONS\n\n*-q*, *--quiet*\n\tx\n\n# COMMANDS\n\n*go* _F_ [*--far*]\n"
             "\tGoes.\n\n\t*--slow*\n\t\ty\n\n*stop*\n\tz\n\n# ENVIRONMENT\n\n"
             "*P_ONE* ... *P_TWO*\n\tx\n\n*not* a variable\n");
  const ManPage page = ManPage::Read(temp.File("p.1.scd"));
  // The parentheses around the braces keep their commas from splitting the macro's arguments. The
  // command "stop" below has no options and must still be listed, with an empty set.
  EXPECT_EQ(page.Options(), (Names{"-q", "--quiet", "--far", "--slow"}));
  EXPECT_EQ(page.Commands(),
            (std::map<std::string, Names>{{"go", {"--far", "--slow"}}, {"stop", {}}}));
  EXPECT_EQ(page.Environment(), (Names{"P_ONE", "P_TWO"}));
}

}  // namespace
}  // namespace kelvo
