// The Print menu: the log, QSL card and label prints.
#include "print/views/print_commands.h"

#include "app/kelvo_app.h"
#include "registry/commands.h"

namespace kelvo {

void KelvoApp::InstallPrintHandlers() {
  using print::CardKind;
  using print::QslReceivedFilter;
  // Turns a command that needs a PrintContext into a handler without arguments. The handler keeps
  // its own copy of the command, because it runs long after this function has returned. The
  // context is put together at each run, not at installation, so it is built from the state as it
  // is when the operator chooses the print.
  auto run = [this](std::function<void(const print_views::PrintContext&)> command) {
    return [this, command] {
      command(print_views::PrintContext{*this, state_.setup, state_.programDirectory, state_.log,
                                        state_.QslLookup(), state_.bands, state_.names});
    };
  };
  SetHandler(cmPrintLogRange, run(print_views::LogRangeCommand));
  SetHandler(cmPrintLogConfirmed, run([](const print_views::PrintContext& c) {
               print_views::LogByQslCommand(c, QslReceivedFilter::Confirmed);
             }));
  SetHandler(cmPrintLogNotConfirmed, run([](const print_views::PrintContext& c) {
               print_views::LogByQslCommand(c, QslReceivedFilter::NotConfirmed);
             }));
  SetHandler(cmPrintLogSelected, run(print_views::LogSelectedCommand));
  SetHandler(cmPrintLogByBand, run(print_views::LogByBandCommand));
  SetHandler(cmPrintLogByMode, run(print_views::LogByModeCommand));
  struct CardCommands {
    CardKind kind;
    std::uint16_t range, confirmed, notConfirmed, selected;
  };
  // Cards and labels go through the same functions and differ only in the kind passed. Choosing
  // cmPrintLabelsRange, for example, ends in CardRangeCommand with CardKind::Label.
  for (const CardCommands& c :
       {CardCommands{CardKind::Card, cmPrintCardsRange, cmPrintCardsConfirmed,
                     cmPrintCardsNotConfirmed, cmPrintCardsSelected},
        CardCommands{CardKind::Label, cmPrintLabelsRange, cmPrintLabelsConfirmed,
                     cmPrintLabelsNotConfirmed, cmPrintLabelsSelected}}) {
    // The handlers outlive this list, so they capture a copy of the kind and no reference to the
    // row.
    const CardKind kind = c.kind;
    SetHandler(c.range, run([kind](const auto& ctx) { print_views::CardRangeCommand(ctx, kind); }));
    SetHandler(c.confirmed,
               run([kind](const auto& ctx) { print_views::CardsByQslCommand(ctx, kind, true); }));
    SetHandler(c.notConfirmed,
               run([kind](const auto& ctx) { print_views::CardsByQslCommand(ctx, kind, false); }));
    SetHandler(c.selected,
               run([kind](const auto& ctx) { print_views::CardsSelectedCommand(ctx, kind); }));
  }
}

}  // namespace kelvo
