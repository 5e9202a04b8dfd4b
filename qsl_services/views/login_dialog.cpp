/*
 * Builds the modal login dialog, runs it, and hands the typed values back through `out`, with the
 * button pressed and the filled fields deciding the result.
 */
#include "qsl_services/views/login_dialog.h"

#include <memory>

#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace kelvo::qsl_services_views {

bool AskLogin(tui::Application& app, const std::string& title, const std::string& loginLabel,
              tui::HelpContext helpContext, Credentials& out) {
  using tui::Rect;
  tui::Dialog d(Rect(12, 5, 68, 16), title);
  d.SetHelpCtx(helpContext);
  auto* login = d.Insert(std::make_unique<tui::InputLine>(Rect(16, 3, 52, 4), 60));
  // The label has columns 3 to 15, so a longer one is cut to 11 characters, tildes counted.
  d.Insert(std::make_unique<tui::Label>(
      Rect(3, 3, 15, 4), loginLabel.size() > 11 ? loginLabel.substr(0, 11) : loginLabel, login));
  auto* password = d.Insert(std::make_unique<SecretInputLine>(Rect(16, 5, 52, 6), 60));
  d.Insert(std::make_unique<tui::Label>(Rect(3, 5, 15, 6), "~P~assword:", password));
  d.Insert(
      std::make_unique<tui::Button>(Rect(12, 8, 24, 10), "~A~ccept", tui::cmOK, tui::bfDefault));
  d.Insert(
      std::make_unique<tui::Button>(Rect(32, 8, 44, 10), "Esca~p~e", tui::cmCancel, tui::bfNormal));
  login->Select();
  const tui::Command result = app.ExecDialog(d);
  out.login = login->Data();
  out.password = Secret(password->Data());
  // This must follow the copy above, or `out.password` would hold only blanks.
  password->SetText(std::string(password->Data().size(), ' '));
  // `out` is filled even after a cancel, so callers must go by this result.
  return result == tui::cmOK && !out.login.empty() && !out.password.Empty();
}

}  // namespace kelvo::qsl_services_views
