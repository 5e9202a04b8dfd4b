// A small application with a menu bar and a status line that records every
// command that reaches it unhandled, for the menu and status line tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tui/application.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {

class RecordingApp : public Application {
 public:
  RecordingApp(test::TestSession& s, std::vector<Command>& sink)
      : Application(s.Screen(), s.Input(), s.Clock()), commands(sink) {}
  void HandleEvent(Event& e) override {
    Application::HandleEvent(e);
    if (e.what == EventKind::Command) {
      commands.push_back(e.message.command);
      ClearEvent(e);
    }
  }
  std::vector<Command>& commands;
};

// Bar: " Log " at columns 1-5, " Summary " at 6-14, " Help " at 15-20.
// The Log box spans columns 0-21, rows 1-7: Open (row 2), Append (3), a
// separator (4), Edit Record (5), Quit (6).
inline std::vector<MenuItem> TestMenus() {
  return {
      SubMenu("~L~og", 9,
              {MenuCommand("Open Log File", 110, 11, Key(KeyCode::F5), "F5"),
               MenuCommand("Append Log", 111, 12, Key(KeyCode::F2), "F2"), MenuSeparator(),
               MenuCommand("Edit ~R~ecord", 113, 10, AltKey('r'), "Alt-R"),
               MenuCommand("~Q~uit", 117, 18)}),
      SubMenu("S~u~mmary", 24,
              {MenuCommand("Log Summary", 130, 25),
               SubMenu("Country Data", 26,
                       {MenuCommand("Country Statistics", 131, 27),
                        MenuCommand("Stations List", 132, 28)}),
               MenuCommand("~B~and", 138, 32, AltKey('b'), "Alt-B")}),
      SubMenu("~H~elp", 55,
              {MenuCommand("Index", 1252, 1049, Key(KeyCode::F1, kModCtrl), "Ctrl-F1")}),
  };
}

inline std::vector<StatusDef> TestStatusDefs() {
  std::vector<StatusItem> full = {{"~F1~ Help", Key(KeyCode::F1), cmHelp},
                                  {"~F10~ Menu", Key(KeyCode::F10), cmMenu},
                                  {"~F2~ Append", Key(KeyCode::F2), 111},
                                  {"", Key(KeyCode::F6), 200}};
  std::vector<StatusItem> menus = {{"~F1~ Help", Key(KeyCode::F1), cmHelp},
                                   {"", Key(KeyCode::F2), 111},
                                   {"", Key(KeyCode::F6), 200}};
  return {{0, 0, full}, {1, 999, menus}, {1000, 0xFFFF, full}};
}

inline std::string TestHint(HelpContext ctx) {
  switch (ctx) {
    case 9:
      return "Main Log Commands";
    case 11:
      return "Open/Select/Create LogBook File";
    case 27:
      return "Diaplay Individual Country Statistics";
    case 1000:
      return std::string(70, 'H');
    default:
      return "";
  }
}

// Starts the application with the test menus and status line; `setup` runs
// on the program thread before the loop.
inline void StartMenuApp(test::TestSession& s, std::vector<Command>& commands,
                         std::function<void(RecordingApp&)> setup = {}) {
  s.Start([&s, &commands, setup] {
    RecordingApp a(s, commands);
    a.SetMenuBar(std::make_unique<MenuBar>(Rect(0, 0, kScreenWidth, 1), TestMenus()));
    a.SetStatusLine(std::make_unique<StatusLine>(
        Rect(0, kScreenHeight - 1, kScreenWidth, kScreenHeight), TestStatusDefs(), TestHint));
    if (setup) setup(a);
    a.Run();
  });
}

}  // namespace kelvo::tui
