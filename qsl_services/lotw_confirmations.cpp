/*
 * Works through a report record by record, matches each to a contact, stores the received flag and
 * keeps the statistics in step. Before the first change to a band and mode, Taker saves that
 * cell's award figures; after the last record it compares them with the current ones to list the
 * differences. Contact edits are written without a sync and synced once at the end, and the marks
 * follow in one call. A failed store ends the loop, but the contacts stored before it are still
 * synced, marked and compared.
 */
#include "qsl_services/lotw_confirmations.h"

#include <map>
#include <set>

#include "adif/adif_bands.h"
#include "adif/mode_mapping.h"
#include "checks/field_checks.h"
#include "lists/country_lookup.h"
#include "logbook/qso_conversion.h"

namespace kelvo {

namespace {

// Confirmed countries, CQ zones and ITU zones of one band and mode (or of
// all, for 0).
struct Figures {
  std::int64_t countries = 0, cq = 0, itu = 0;
};

bool ConfirmedIn(const CountTable& t, int mode, int band) {
  // A 0 widens that loop to its whole range, any other value narrows it to one pass: mode 2 with
  // band 0 tries mode 2 on bands 1 to kSummaryBands and stops at the first confirmed count.
  for (int m = mode == 0 ? 1 : mode; m <= (mode == 0 ? kSummaryModes : mode); ++m)
    for (int b = band == 0 ? 1 : band; b <= (band == 0 ? kSummaryBands : band); ++b)
      if (t.At(m, b).confirmed != 0) return true;
  return false;
}

Figures FiguresOf(const LogSummary& summary, int mode, int band) {
  Figures f;
  // Each country adds 0 or 1, so one confirmed on five bands still adds 1 to the figure for all
  // bands. The overall figures therefore cannot be had by summing cells.
  for (const CountryCounts& c : summary.Countries())
    f.countries += ConfirmedIn(c.counts, mode, band);
  for (const CountTable& t : summary.Zones().cq) f.cq += ConfirmedIn(t, mode, band);
  for (const CountTable& t : summary.Zones().itu) f.itu += ConfirmedIn(t, mode, band);
  return f;
}

// Serves a single run: before_ is never cleared, and `today` is held by reference, so the caller's
// string must outlive the object.
class Taker {
 public:
  Taker(ConfirmationContext& ctx, const std::string& today) : ctx_(ctx), today_(today) {}

  ConfirmationResult Run(const LotwReport& report, const ContactTimeIndex& index) {
    ConfirmationResult result;
    result.records = static_cast<std::int64_t>(report.records.size());
    std::vector<MarkChange> marks;
    std::set<std::int32_t> seen;
    for (const LotwRecord& r : report.records) {
      // A damaged record is listed with its own problem, even if it is unconfirmed too.
      if (!r.problem.empty() || !r.confirmed) {
        result.unmatched.push_back(
            {r.line, r.call, r.problem.empty() ? "not confirmed" : r.problem});
        continue;
      }
      // Row 0 means the logbook has no such band, so no contact is searched for.
      const int band = RowOfAdifBand(ctx_.counting.bands, r.band);
      if (band == 0) {
        result.unmatched.push_back(
            {r.line, r.call,
             r.band.empty() ? "the record has no BAND" : "no band of the logbook is " + r.band});
        continue;
      }
      const int mode = LogbookModeFor(r.mode, r.submode, ctx_.modes);
      const ContactMatch match = index.Find(r, band, mode);
      if (match.contact == 0) {
        result.unmatched.push_back({r.line, r.call, match.reason});
        continue;
      }
      // Two records can match one contact. The second counts as already confirmed and adds no
      // second set of marks.
      if (!seen.insert(match.contact).second) {
        ++result.alreadyConfirmed;
        continue;
      }
      QsoRecord stored;
      std::string remark;
      if (!ctx_.log.ReadContact(match.contact, stored, remark)) {
        result.unmatched.push_back(
            {r.line, r.call, "contact " + std::to_string(match.contact) + " cannot be read"});
        continue;
      }
      // A contact that already has the flag is neither stored nor counted again, but it still
      // receives the LoTW marks below.
      if ((stored.QslFlags & kQslReceivedBit) != 0) {
        ++result.alreadyConfirmed;
      } else {
        // Must come before Confirm, which changes the counts these figures are taken from.
        Remember(stored);
        if (!Confirm(match.contact, stored, remark)) {
          result.failure = "could not store the confirmation of contact " +
                           std::to_string(match.contact) + " in " + ctx_.log.LogFileName() +
                           " (is the disk full?)";
          break;
        }
        ++result.newlyConfirmed;
        result.confirmedContacts.push_back(match.contact);
      }
      marks.push_back({match.contact, kLotwReceived, "Y"});
      marks.push_back({match.contact, kLotwReceivedDate,
                       r.received.empty() ? today_ : std::string(r.received)});
    }
    // The contacts are synced before their marks are written. If the program stops in between, the
    // query date has not moved, so the same confirmations are fetched again and the marks can be
    // added then.
    if (!ctx_.log.SyncLogBook() && result.failure.empty())
      result.failure = "could not write " + ctx_.log.LogFileName() + " to the disk";
    // The date of the next query moves on only when all of this report is
    // stored: else the next download fetches it again.
    if (result.failure.empty() && !report.lastQsl.empty())
      marks.push_back({kWholeLogbook, kLotwLastQsl, report.lastQsl});
    // Runs after a failure too, so that contacts already stored get their marks. The first failure
    // text is the one kept.
    if (!ctx_.kept.Set(marks) && result.failure.empty())
      result.failure = "could not keep the LoTW marks beside " + ctx_.log.LogFileName();
    Compare(result);
    result.ok = result.failure.empty();
    return result;
  }

 private:
  // The figures of the contact's band and mode, before anything changes.
  void Remember(const QsoRecord& stored) {
    CheckState state;
    CheckFreq(stored.Freq, ctx_.counting.bands, state);
    CheckMode(stored.Mode, ctx_.counting.lists, state);
    // A frequency or mode outside the table has no cell to compare.
    if (!CountTable::InRange(state.CurrentMode, state.CurrentBand)) return;
    const std::pair<int, int> cell{state.CurrentMode, state.CurrentBand};
    // Only the first contact of a cell takes the figures. If three are confirmed on one cell, a
    // later snapshot would already include the first and understate the change.
    if (!before_.count(cell))
      before_[cell] = FiguresOf(ctx_.counting.summary, cell.first, cell.second);
    if (!before_.count({0, 0})) before_[{0, 0}] = FiguresOf(ctx_.counting.summary, 0, 0);
  }

  void Compare(ConfirmationResult& result) {
    const auto add = [&](const char* award, const std::pair<int, int>& cell, std::int64_t b,
                         std::int64_t a) {
      if (a == b) return;
      AwardChange c;
      c.award = award;
      if (cell.second != 0) c.band = AdifBandOfRow(ctx_.counting.bands, cell.second);
      // A band row without an ADIF name is shown under the logbook's own name for it.
      if (cell.second != 0 && c.band.empty()) c.band = ctx_.counting.bands.Row(cell.second).name;
      if (cell.first != 0) c.mode = ctx_.modes.Name(cell.first);
      c.before = b;
      c.after = a;
      result.awards.push_back(std::move(c));
    };
    for (const auto& [cell, before] : before_) {
      const Figures after = FiguresOf(ctx_.counting.summary, cell.first, cell.second);
      add("DXCC", cell, before.countries, after.countries);
      add("WAZ", cell, before.cq, after.cq);
      add("ITU", cell, before.itu, after.itu);
    }
  }

  // Rebuilds the entry form from the stored record and changes just the received field, so the
  // store sees an ordinary edit. False means the store failed, and the counts are then left alone.
  bool Confirm(std::int32_t n, const QsoRecord& stored, const std::string& remark) {
    EntryForm form;
    RecordToForm(form, stored, remark, ctx_.qslManager);
    form.qslReceived.assign(1, 'Y');
    if (!ctx_.log.StoreQso(form, n, SyncMode::Deferred)) return false;
    SummaryContext& c = ctx_.counting;
    // The lookup and the checks below write this contact's results into the shared counting
    // context, so they must precede the two count calls.
    c.lookup.lastKey.clear();
    LookupByName(c.countries, stored.Call, stored.Country, ZoneText(stored.CqZone),
                 ZoneText(stored.ItuZone), c.lookup, candidates_, c.chooser);
    CheckCall(stored.Call, c.checks);
    CheckMode(stored.Mode, c.lists, c.checks);
    CheckFreq(stored.Freq, c.bands, c.checks);
    AddContactCounts(c, form);
    // `stored` is still the record as read before the edit, so what is taken away is the old,
    // unconfirmed version.
    RemoveContactCounts(c, stored);
    return true;
  }

  ConfirmationContext& ctx_;
  const std::string& today_;
  CountryCandidates candidates_;
  std::map<std::pair<int, int>, Figures> before_;  // (mode, band), (0, 0) for all
};

}  // namespace

std::string AwardChange::Text() const {
  std::string where = award;
  if (!band.empty()) where += " " + band;
  if (!mode.empty()) where += " " + mode;
  return where + ": " + std::to_string(before) + " \u2192 " + std::to_string(after) + " confirmed";
}

ConfirmationResult TakeConfirmations(ConfirmationContext& ctx, const LotwReport& report,
                                     const std::string& today, const ContactTimeIndex& index) {
  return Taker(ctx, today).Run(report, index);
}

ConfirmationResult TakeConfirmations(ConfirmationContext& ctx, const LotwReport& report,
                                     const std::string& today) {
  // Built once, before the edits. It can serve the whole run because confirming changes neither
  // the time, the band nor the mode of a contact.
  ContactTimeIndex index;
  index.Build(ctx.log, ctx.counting.bands, ctx.counting.lists);
  return TakeConfirmations(ctx, report, today, index);
}

}  // namespace kelvo
