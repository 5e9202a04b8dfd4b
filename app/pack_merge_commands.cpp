// "Pack Log" and "Merge Log": the whole-logbook rewrites behind a progress
// window.
#include "app/kelvo_app.h"
#include "app/window_progress.h"
#include "pack_merge/merge_logbook.h"
#include "pack_merge/pack_logbook.h"
#include "registry/commands.h"
#include "ui/input_dialogs.h"
#include "ui/progress_window.h"

namespace kelvo {

void KelvoApp::InstallPackMergeHandlers() {
  SetHandler(cmPackLog, [this] {
    if (!state_.log.LogIsOpen()) return;
    bool reopened = true;
    {
      auto window = ui::OpenProgressWindow(*this, PackCaption(state_.log.LogFileName()));
      WindowProgress progress(*window);
      PackLogBook(state_.log,
                  PackTables{state_.bands, state_.modes, state_.summary,
                             [this, &reopened] { return reopened = OpenLog(); }},
                  notifier_, progress);
    }
    // A logbook that could not be opened again is chosen anew.
    if (!reopened && !SelectLogFile("*.KLV")) PutEvent(tui::Event::MakeCommand(tui::cmQuit));
  });

  SetHandler(cmMergeLog, [this] {
    if (!state_.log.LogIsOpen()) return;
    std::string typed;
    if (ui::AskTextCapitalized(*this, hcMergeLog, kMergeTitle, kMergeLabel, typed,
                               kMergeNameWidth) != tui::cmYes)
      return;
    std::optional<MergeSource> source = CheckMergeSource(state_.log, typed, notifier_);
    if (!source) return;
    auto window =
        ui::OpenProgressWindow(*this, MergeCaption(state_.log.LogFileName(), source->name));
    WindowProgress progress(*window);
    // The merge looks countries up with a state of its own, not shown.
    CountryLookupState lookup;
    lookup.Reset();
    CheckState checks;
    SummaryContext ctx{state_.summary, state_.countries, lookup, chooser_,
                       state_.bands,   state_.names,     checks};
    MergeLogBook(state_.log, *source, ctx, state_.QslLookup(), notifier_, progress);
  });
}

}  // namespace kelvo
