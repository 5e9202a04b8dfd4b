/*
 * Runs the three QSL service commands from the first check to the closing notice. Each returns
 * quietly when no logbook is open, then loads the journal through Marks and passes it to the round
 * trip. Marks and Login tell of their own failures, so a command just returns when they give
 * nothing. The progress window lives in an inner scope around the round trip, so it is gone before
 * the result is shown.
 */
#include "qsl_services/views/service_menu_commands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/notice_lines.h"
#include "qsl_services/credentials.h"
#include "qsl_services/kept_field_marks.h"
#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/lotw_download.h"
#include "qsl_services/service_marks.h"
#include "qsl_services/uploads.h"
#include "qsl_services/views/login_dialog.h"
#include "registry/help_contexts.h"
#include "ui/notice_box.h"
#include "ui/progress_window.h"

namespace kelvo::qsl_services_views {

namespace {

// Passes the upload's progress to the window and takes Escape as the wish to stop. It holds only
// references, so the window and the application must outlive it.
class WindowProgress : public SummaryProgress {
 public:
  WindowProgress(ui::ProgressWindow& window, tui::Application& app) : window_(window), app_(app) {}
  void SetProgressTotal(std::int32_t total) override { window_.SetProgressTotal(total); }
  void SetProgressValue(std::int32_t current) override { window_.SetProgressValue(current); }
  bool StopRequested() override { return app_.EscapePressed(); }

 private:
  ui::ProgressWindow& window_;
  tui::Application& app_;
};

// The tilde ends a line of the notice: "Taken: " with 5 gives "Taken: 5~".
std::string Count(const char* label, std::int64_t n) { return label + std::to_string(n) + "~"; }

void Failed(ServiceCommandContext& ctx, const std::string& text) {
  ui::NoticeBox(ctx.app, "ERROR", NoticeLines(text), hcQslServiceFailed);
}

// The journal of the open logbook; null after telling why it cannot be
// read.
std::unique_ptr<KeptFieldMarks> Marks(ServiceCommandContext& ctx) {
  auto kept = std::make_unique<KeptFieldMarks>(ctx.log);
  if (kept->Ok()) return kept;
  Failed(ctx, kept->Failure() + ".");
  return nullptr;
}

// The login from ~/.netrc, else asked in a dialog. A .netrc that others
// may read is refused, and told, rather than passed over.
bool Login(ServiceCommandContext& ctx, const char* machine, const char* service,
           const char* loginLabel, Credentials& out) {
  const std::string path = NetrcPath();
  const NetrcStatus status = ReadNetrc(path, machine, out);
  // An entry with an empty login or password is not enough; it goes on to the dialog, like any
  // status not refused below.
  if (status == NetrcStatus::Found && !out.login.empty() && !out.password.Empty()) return true;
  if (status == NetrcStatus::ReadableByOthers || status == NetrcStatus::Unreadable) {
    Failed(ctx, NetrcProblem(status, path, machine) + ".");
    return false;
  }
  // A cancelled or half-filled dialog gives false with no notice, and the command then ends
  // silently.
  return AskLogin(ctx.app, std::string(service) + " Login", loginLabel, hcQslLogin, out);
}

// Takes off trailing blanks only; a text of nothing but blanks becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void RunLotwUpload(ServiceCommandContext& ctx) {
  if (!ctx.log.LogIsOpen()) return;
  auto kept = Marks(ctx);
  if (!kept) return;
  LotwUploadOptions options;
  // getenv gives null for an unset variable, and a std::string must not be assigned from null.
  if (const char* location = std::getenv("KELVO_LOTW_LOCATION")) options.location = location;
  if (options.location.empty()) {
    Failed(ctx, "Set KELVO_LOTW_LOCATION to the name of your station location in TQSL.");
    return;
  }
  // The lambda limits the life of the progress window: it closes on return, while the result stays
  // for the notices below.
  const LotwUploadResult r = [&] {
    auto window = ui::OpenProgressWindow(ctx.app, "Signing and Uploading - Please Wait...");
    ExportTables tables{ctx.bands, ctx.countries, ctx.dxcc, ctx.qslManager, ctx.ownCall};
    return UploadToLotw(ctx.log, tables, *kept, options, ctx.clock.Now());
  }();
  if (!r.ok) {
    Failed(ctx, "LoTW Upload: " + r.failure);
    return;
  }
  // The final status of TQSL is added only when `r.ran` is set; otherwise the notice has just the
  // two counts.
  ui::NoticeBox(ctx.app, "Message",
                Count("Contacts Not Yet Sent: ", r.contacts) +
                    Count("Uploaded and Marked: ", r.marked) +
                    (r.ran ? NoticeLines(r.tqsl.finalStatus) : std::string()),
                hcQslServiceDone);
}

void RunLotwConfirmations(ServiceCommandContext& ctx) {
  if (!ctx.log.LogIsOpen()) return;
  auto kept = Marks(ctx);
  if (!kept) return;
  Credentials login;
  // The login comes after the journal, so nobody types a password for a command that cannot go on.
  if (!Login(ctx, kLotwMachine, "LoTW", "~U~ser:", login)) return;
  // The journal keeps this value for the logbook as a whole, not for one contact. With none kept,
  // the whole report is asked for.
  std::string since = kept->Field(kWholeLogbook, kLotwLastQsl);
  if (since.empty()) since = kLotwEverything;
  LotwReport report;
  ConfirmationResult r;
  {
    auto window = ui::OpenProgressWindow(ctx.app, "Asking LoTW for Confirmations - Please Wait...");
    report = FetchLotwReport(login, since);
    // The password is needed for the fetch alone, so it is wiped before the report is worked
    // through, whether or not the fetch succeeded.
    login.password.Wipe();
    if (report.ok) {
      CountryLookupState lookup;
      CheckState checks;
      SummaryContext counting{ctx.summary, ctx.countries, lookup, ctx.chooser,
                              ctx.bands,   ctx.names,     checks};
      ConfirmationContext confirming{ctx.log, counting, ctx.modes, *kept, ctx.qslManager};
      const DateTime now = ctx.clock.Now();
      char today[16];
      // Zero padding keeps the date at eight digits: 5 March 2024 gives 20240305.
      std::snprintf(today, sizeof today, "%04d%02d%02d", now.year, now.month, now.day);
      r = TakeConfirmations(confirming, report, today);
    }
  }
  // Tested before `r`, which is still as constructed when the fetch failed, because
  // TakeConfirmations was skipped.
  if (!report.ok) {
    Failed(ctx, report.problem + "; nothing was changed.");
    return;
  }
  std::string text = Count("Confirmations in the Report: ", r.records) +
                     Count("Newly Confirmed: ", r.newlyConfirmed) +
                     Count("Already Confirmed: ", r.alreadyConfirmed) +
                     Count("Not Matched: ", static_cast<std::int64_t>(r.unmatched.size()));
  // The changes of the awards as a whole, then the first of the bands and
  // modes, as many as the box holds.
  int lines = 4;
  // The four counts above are already lines, so counting from 4 up to 16 leaves room for twelve
  // award changes; further ones are dropped.
  for (const AwardChange& a : r.awards) {
    if (lines++ >= 16) break;
    std::string where = a.award;
    if (!a.band.empty()) where += " " + a.band;
    if (!a.mode.empty()) where += " " + a.mode;
    text += where + ": " + std::to_string(a.before) + " -> " + std::to_string(a.after) + "~";
  }
  if (!r.ok) {
    Failed(ctx, r.failure + ".");
    return;
  }
  ui::NoticeBox(ctx.app, "Message", text, hcQslServiceDone);
}

void RunClubLogUpload(ServiceCommandContext& ctx) {
  if (!ctx.log.LogIsOpen()) return;
  auto kept = Marks(ctx);
  if (!kept) return;
  const std::vector<std::int32_t> numbers = ContactsNotSent(ctx.log, *kept, kClubLogStatus);
  ClubLogResult r;
  // With nothing to send, the block below is skipped, no login is asked, and this makes the notice
  // a normal one.
  r.ok = true;
  if (!numbers.empty()) {
    Credentials login;
    if (!Login(ctx, kClubLogMachine, "Club Log", "~E~-mail:", login)) return;
    ClubLogOptions options;
    options.url = ClubLogUrl();
    if (const char* key = std::getenv("KELVO_CLUBLOG_API")) options.apiKey = key;
    options.callsign = Trimmed(ctx.ownCall);
    auto window = ui::OpenProgressWindow(ctx.app, "Sending to Club Log - Please Wait...");
    // Declared after the window, so it is destroyed first and its reference stays valid.
    WindowProgress progress(*window, ctx.app);
    ExportTables tables{ctx.bands, ctx.countries, ctx.dxcc, ctx.qslManager, ctx.ownCall};
    r = UploadToClubLog(ctx.log, tables, *kept, login, options, numbers, ctx.clock.Now(),
                        &progress);
  }
  std::string text = Count("Contacts Sent: ", r.contacts) + Count("Taken: ", r.accepted) +
                     Count("Of Them Duplicates: ", r.duplicates) + Count("Rejected: ", r.rejected) +
                     Count("Left for Later: ", r.later);
  // At most three rejections are spelled out, while the count above covers them all.
  for (std::size_t i = 0; i < r.rejections.size() && i < 3; ++i)
    text += NoticeLines(r.rejections[i]);
  // A failure with no contacts sent shows only its reason. If some had gone out, say 50, the
  // counts are shown too, with the reason below them under "ERROR".
  if (!r.ok && r.contacts == 0) {
    Failed(ctx, "Club Log Upload: " + r.failure);
    return;
  }
  if (!r.ok) text += NoticeLines(r.failure);
  ui::NoticeBox(ctx.app, r.ok ? "Message" : "ERROR", text,
                r.ok ? hcQslServiceDone : hcQslServiceFailed);
}

}  // namespace kelvo::qsl_services_views
