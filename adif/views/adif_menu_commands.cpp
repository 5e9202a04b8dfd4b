#include "adif/views/adif_menu_commands.h"

#include <map>

#include "adif/export_adif.h"
#include "adif/import_adif.h"
#include "lists/views/dialog_country_chooser.h"
#include "platform/files.h"
#include "platform/notice_lines.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "tui/file_dialog.h"
#include "ui/notice_box.h"
#include "ui/progress_window.h"

namespace kelvo::adif_views {

namespace {

// The progress of an ADIF operation in the program's progress window. With
// `escapeStops`, Esc pressed while the window is up asks the operation to
// stop.
class WindowProgress : public OperationProgress {
 public:
  explicit WindowProgress(ui::ProgressWindow& window, tui::Application* escapeStops = nullptr)
      : window_(window), app_(escapeStops) {}
  void Start(std::int64_t total) override {
    window_.SetProgressTotal(static_cast<std::int32_t>(total));
    window_.SetProgressValue(0);
  }
  void Update(std::int64_t done) override {
    window_.SetProgressValue(static_cast<std::int32_t>(done));
  }
  bool StopRequested() override { return app_ != nullptr && app_->EscapePressed(); }

 private:
  ui::ProgressWindow& window_;
  tui::Application* app_;
};

std::string BaseName(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return name;
}

// The file the operator chose, empty when the dialog was left.
std::string ChooseFile(AdifCommandContext& ctx, const char* title, tui::HelpContext help,
                       std::uint8_t button) {
  tui::FileDialogResult r =
      tui::RunFileDialog(ctx.app, "*.ADI", title, "~N~ame", button | tui::fdHelpButton, 101, help,
                         ctx.log.LogDirectory());
  return r.command == tui::cmOK ? r.path : std::string();
}

std::string Count(const char* label, std::int64_t n) { return label + std::to_string(n) + "~"; }

// Asks Country Select once per set of candidates (once per prefix) in one
// import: the answer stands for every further call of that prefix.
class OncePerPrefixChooser : public CountryChooser {
 public:
  explicit OncePerPrefixChooser(CountryChooser& ask) : ask_(ask) {}
  std::size_t ChooseCountry(const CountryCandidates& candidates) override {
    std::string key;
    for (std::size_t i = 0; i < std::min(candidates.count, kCandidateSlots); ++i) {
      const CountryEntry& c = candidates.slots[i];
      for (const std::string* s : {&c.name, &c.cqZone, &c.ituZone, &c.prefixFrom, &c.prefixTo}) {
        key += *s;
        key += '\0';
      }
    }
    auto known = answers_.find(key);
    if (known != answers_.end()) return known->second;
    const std::size_t chosen = ask_.ChooseCountry(candidates);
    answers_.emplace(std::move(key), chosen);
    return chosen;
  }
  bool AddCountry(const std::string& key, CountryEntry& slot) override {
    return ask_.AddCountry(key, slot);
  }

 private:
  CountryChooser& ask_;
  std::map<std::string, std::size_t> answers_;
};

}  // namespace

void RunImportAdif(AdifCommandContext& ctx) {
  if (!ctx.log.LogIsOpen()) return;
  const std::string path = ChooseFile(ctx, "Import ADIF File", hcImportAdifFile, tui::fdOpenButton);
  if (path.empty()) return;
  if (!FileExists(path)) {
    ui::NoticeBox(ctx.app, "ERROR", NoticeLines(path + " does not exist."), hcAdifFailed);
    return;
  }
  ImportAdifFile(ctx, path);
}

bool ImportAdifFile(AdifCommandContext& ctx, const std::string& path,
                    const ImportOptions& options) {
  const ImportResult r = [&] {
    auto window = ui::OpenProgressWindow(ctx.app, "Importing " + BaseName(path) + " into " +
                                                      ctx.log.LogFileName() + " - Please Wait...");
    // Esc stops the import between records; what was imported stays.
    WindowProgress progress(*window, &ctx.app);
    // The import looks countries up and checks fields with a state of its
    // own; the operator may be asked as in the entry dialog, with a New
    // Country dialog that can skip every further unknown prefix of this
    // import (each is then imported without a country, with its warning).
    CountryLookupState lookup;
    lookup.Reset();
    CheckState checks;
    lists_views::CountingCountryChooser counting(ctx.chooser, ctx.countryDialogs);
    OncePerPrefixChooser chooser(counting);
    SummaryContext summary{ctx.summary, ctx.countries, lookup, chooser,
                           ctx.bands,   ctx.names,     checks};
    ImportContext import{ctx.log, summary, ctx.modes, ctx.dxcc, ctx.qslManager};
    // The operator's mapping file first (the first of a name wins), then
    // what the caller adds.
    ImportOptions withMappings = options;
    withMappings.overrides = LoadModeMappings(ctx.programDirectory);
    withMappings.overrides.insert(withMappings.overrides.end(), options.overrides.begin(),
                                  options.overrides.end());
    return ImportAdif(import, path, withMappings, progress, nullptr);
  }();
  ctx.log.BuildRecentCallIndex();

  std::string text = Count("Imported: ", r.imported) + Count("Duplicates Skipped: ", r.duplicates) +
                     Count("Rejected: ", r.rejected) + Count("Warnings: ", r.warnings);
  for (const std::string& line : ImportSummaryLines(r)) text += "~" + NoticeLines(line);
  if (!r.reportPath.empty())
    text += "~" + NoticeLines((r.rejected > 0 ? "Rejected records and the reasons are in "
                                              : "The warnings are in ") +
                              r.reportPath);
  const bool failed = !r.failure.empty();
  if (failed)
    text += "~" + NoticeLines("The import stopped: " + r.failure);
  else if (r.stopped)
    text += "~" + NoticeLines("The import was stopped after " + std::to_string(r.records) +
                              " records of " + BaseName(path) +
                              ". Importing the file again adds only what is missing.");
  const char* title = failed ? "ERROR" : (r.stopped || r.rejected > 0) ? "Warning" : "Message";
  ui::NoticeBox(ctx.app, title, text, failed ? hcAdifFailed : hcImportAdifDone);
  return r.complete;
}

void RunExportAdif(AdifCommandContext& ctx) {
  if (!ctx.log.LogIsOpen()) return;
  // A logbook's own files are refused before anything is asked, and the
  // operator chooses again.
  std::string path;
  for (;;) {
    path = ChooseFile(ctx, "Export ADIF File", hcExportAdifFile, tui::fdSaveButton);
    if (path.empty()) return;
    const std::string refused = RefusedExportTarget(ctx.log, path);
    if (refused.empty()) break;
    ui::NoticeBox(ctx.app, "ERROR", NoticeLines(refused + "."), hcExportAdifFile);
  }
  if (FileExists(path)) {
    path = ResolveFullPath(path);
    if (ui::NoticeBox(ctx.app, "Warning",
                      NoticeLines(path + " exists already.") + "~Enter Replaces It, Esc Keeps It~",
                      hcExportAdifFile) != tui::cmOK)
      return;
  }
  const ExportResult r = [&] {
    auto window =
        ui::OpenProgressWindow(ctx.app, "Exporting " + ctx.log.LogFileName() + " - Please Wait...");
    WindowProgress progress(*window);
    ExportTables tables{ctx.bands, ctx.countries, ctx.dxcc, ctx.qslManager, ctx.ownCall};
    return ExportAdifFile(ctx.log, tables, path, ctx.clock.Now(), progress);
  }();
  if (!r.ok) {
    ui::NoticeBox(ctx.app, "ERROR", NoticeLines("The export stopped: " + r.failure), hcAdifFailed);
    return;
  }
  std::string text = Count("Contacts Exported: ", r.exported);
  if (r.leftOut > 0) text += Count("Left Out (No Such Date or Time): ", r.leftOut);
  if (r.corrected > 0) text += Count("Time 24:MM Written as 00:MM: ", r.corrected);
  for (std::size_t i = 0; i < r.notes.size() && i < 5; ++i) text += "~" + NoticeLines(r.notes[i]);
  text += "~" + NoticeLines("Written to " + path);
  ui::NoticeBox(ctx.app, r.leftOut + r.corrected > 0 ? "Warning" : "Message", text,
                hcExportAdifDone);
}

}  // namespace kelvo::adif_views
