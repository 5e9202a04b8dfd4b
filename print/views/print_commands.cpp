/*
 * Runs the print commands through one common sequence: open a job on the configured port, check
 * the page, ask the user, print, end the job. A command supplies the question and the printing as
 * callables, which LogJob or CardJob join with the matching page check and print description
 * before RunJob calls them in order. Answers travel through the command's local variables: the
 * question writes them by reference and the body reads them afterwards.
 */
#include "print/views/print_commands.h"

#include <functional>
#include <optional>

#include "print/views/number_selection_dialog.h"
#include "ui/input_dialogs.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo::print_views {

namespace {

constexpr const char* kPrintingText = "\n\nSearching and Printing - Please Wait... \n";

using Fits = std::function<bool(print::PrintJob&)>;
using Body = std::function<void(print::PrintJob&)>;

// One job from the setup's port: refused before anything when the page is
// too short, then `ask` (false ends the command), then the body behind the
// wait window when `wait`.
void RunJob(const PrintContext& ctx, const Fits& fits, const std::function<bool()>& ask, bool wait,
            const Body& body) {
  // Declared before the job that is given it, so it is destroyed after the job.
  ui::NoticeNotifier notifier(ctx.app);
  print::PrintJob job(ctx.setup.printer,
                      print::SetupPrinterPort(ctx.setup.printer, ctx.programDirectory), notifier);
  // The short circuit keeps the order: on a page that does not fit, no question appears. A refusal
  // or a cancelled question leaves before the body and without EndJob.
  if (!fits(job) || !ask()) return;
  ui::WaitWindowSlot slot(ctx.app);
  // Left empty when no wait window is wanted. Once filled, the guard lives to the end of the
  // function, so the window also covers EndJob.
  std::optional<ui::WaitWindowGuard> shown;
  if (wait) shown.emplace(slot, kPrintingText);
  body(job);
  job.EndJob();
}

print::LogPrint LogOf(const PrintContext& ctx) {
  return print::LogPrint{{ctx.log, ctx.qslManager},
                         ctx.setup.ownCall.OwnCall,
                         ctx.log.LogFileName(),
                         ctx.bands,
                         ctx.names};
}

print::CardPrint CardsOf(const PrintContext& ctx, print::CardKind kind) {
  return print::CardPrint{{ctx.log, ctx.qslManager}, ctx.setup, kind};
}

// The log description is built before the question is asked and is captured by reference, which
// works because RunJob has finished with the body when it returns.
void LogJob(const PrintContext& ctx, const std::function<bool()>& ask, bool wait,
            const std::function<void(print::PrintJob&, const print::LogPrint&)>& body) {
  const print::LogPrint log = LogOf(ctx);
  RunJob(ctx, print::LogFits, ask, wait, [&](print::PrintJob& job) { body(job, log); });
}

void CardJob(const PrintContext& ctx, print::CardKind kind, const std::function<bool()>& ask,
             bool wait,
             const std::function<void(print::PrintJob&, const print::CardPrint&)>& body) {
  const print::CardPrint cards = CardsOf(ctx, kind);
  // The page check for cards also needs the card description, so a lambda supplies it; LogFits
  // needs the job alone and is passed directly.
  RunJob(
      ctx, [&](print::PrintJob& job) { return print::CardsFit(job, cards); }, ask, wait,
      [&](print::PrintJob& job) { body(job, cards); });
}

// The returned question holds references to start, end and the context, so these must live until
// RunJob has returned. The title is copied, since callers may pass a temporary.
std::function<bool()> AskRangeOf(const PrintContext& ctx, const std::string& title,
                                 std::int32_t& start, std::int32_t& end) {
  return [&ctx, title, &start, &end] {
    // The upper limit is the last existing record: with a next number of 50 the range is 1 to 49.
    return ui::AskRange(ctx.app, start, end, 1, ctx.log.NextRecordNo() - 1, title, hcPrintRange) ==
           tui::cmOK;
  };
}

std::function<bool()> AskNumbersOf(const PrintContext& ctx, const std::string& title,
                                   print::SelectedNumbers& numbers) {
  return [&ctx, title, &numbers] {
    return NumberSelectionDialog(ctx.app, title, numbers) == tui::cmOK;
  };
}

// Stands in as the question for commands that have nothing to ask, so RunJob goes straight on to
// printing.
bool AskNothing() { return true; }

const char* CardTitle(print::CardKind kind) {
  return kind == print::CardKind::Card ? "QSL Print" : "Label Print";
}

}  // namespace

void LogRangeCommand(const PrintContext& ctx) {
  // An empty range until the dialog fills it in; the body reads these variables after the question
  // has been answered.
  std::int32_t start = 1, end = 0;
  LogJob(ctx, AskRangeOf(ctx, "Log Print", start, end), true,
         [&](print::PrintJob& job, const print::LogPrint& log) {
           print::PrintLogRange(job, log, start, end);
         });
}

void LogByQslCommand(const PrintContext& ctx, print::QslReceivedFilter filter) {
  LogJob(ctx, AskNothing, true, [&](print::PrintJob& job, const print::LogPrint& log) {
    print::PrintLogByQsl(job, log, filter);
  });
}

void LogSelectedCommand(const PrintContext& ctx) {
  print::SelectedNumbers numbers;
  LogJob(ctx, AskNumbersOf(ctx, "Log Print", numbers), false,
         [&](print::PrintJob& job, const print::LogPrint& log) {
           print::PrintLogSelected(job, log, numbers);
         });
}

void LogByBandCommand(const PrintContext& ctx) {
  // The print function already has the signature LogJob expects, so no lambda is needed.
  LogJob(ctx, AskNothing, true, print::PrintLogByBand);
}

void LogByModeCommand(const PrintContext& ctx) {
  LogJob(ctx, AskNothing, true, print::PrintLogByMode);
}

void CardRangeCommand(const PrintContext& ctx, print::CardKind kind) {
  std::int32_t start = 1, end = 0;
  CardJob(ctx, kind, AskRangeOf(ctx, CardTitle(kind), start, end), false,
          [&](print::PrintJob& job, const print::CardPrint& cards) {
            print::PrintCardRange(job, cards, start, end);
          });
}

void CardsByQslCommand(const PrintContext& ctx, print::CardKind kind, bool confirmed) {
  CardJob(ctx, kind, AskNothing, true, [&](print::PrintJob& job, const print::CardPrint& cards) {
    print::PrintCardsByQsl(job, cards, confirmed);
  });
}

void CardsSelectedCommand(const PrintContext& ctx, print::CardKind kind) {
  print::SelectedNumbers numbers;
  // Not taken from CardTitle, because the card title of this dialog begins with a blank.
  const std::string title = kind == print::CardKind::Card ? " QSL Print" : "Label Print";
  CardJob(ctx, kind, AskNumbersOf(ctx, title, numbers), false,
          [&](print::PrintJob& job, const print::CardPrint& cards) {
            print::PrintCardsSelected(job, cards, numbers);
          });
}

}  // namespace kelvo::print_views
