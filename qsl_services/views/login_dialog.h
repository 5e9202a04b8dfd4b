// The login of a service asked in a dialog when ~/.netrc has none: the
// user name as typed, the password shown as stars.
#pragma once

#include <string>

#include "qsl_services/credentials.h"
#include "tui/application.h"
#include "tui/input_line.h"

namespace kelvo::qsl_services_views {

// An input line that shows a star for every character it holds.
class SecretInputLine : public tui::InputLine {
 public:
  using tui::InputLine::InputLine;

 protected:
  std::string ShownText() const override { return std::string(Data().size(), '*'); }
};

// "~A~ccept" with both filled in gives true and the login in `out`.
bool AskLogin(tui::Application& app, const std::string& title, const std::string& loginLabel,
              tui::HelpContext helpContext, Credentials& out);

}  // namespace kelvo::qsl_services_views
