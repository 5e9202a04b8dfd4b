#include "logbook/rebuild_summary.h"

#include "logbook/qso_conversion.h"
#include "platform/files.h"

namespace kelvo {

void RebuildSummary(const LogBookFile& log, const SummaryPaths& paths, SummaryContext& ctx,
                    SummaryProgress& progress) {
  SaveSummary(ctx.summary, paths);  // also leaves ctx.summary empty
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.SetProgressTotal(total);
  progress.SetProgressValue(1);

  CountryCandidates candidates;  // the rebuild's own, never shown
  EntryForm form;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    progress.SetProgressValue(scan.Number());
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    const QsoRecord rec = scan.Record();
    RecordToForm(form, rec, std::string_view{});
    LookupByName(ctx.countries, form.call, form.country, form.cqZone, form.ituZone, ctx.lookup,
                 candidates, ctx.chooser);
    CheckAllFields(form.call, form.mode, form.freq, form.date, form.time, ctx.bands, ctx.lists,
                   ctx.checks);
    ctx.summary.FindOrAddCountryCounts(ctx.lookup.current.name, ctx.lookup.current.continent);
    AddContactCounts(ctx, form);
  }
  if (FileExists(paths.countries)) RemoveFile(paths.countries);
}

}  // namespace kelvo
