// The small views of the record edit dialog that tell the operator which
// contact is shown, whether it is deleted, and what it would add to the
// awards. None takes input; the computations are status_logic.h.
#pragma once

#include <cstdint>

#include "checks/field_checks.h"
#include "entry/entry_flags.h"
#include "entry/status_logic.h"
#include "lists/country_lookup.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "tui/view.h"

namespace kelvo {

// Seven cells on the dialog's top frame line.
class DeletedMarker : public tui::View {
 public:
  explicit DeletedMarker(const tui::Rect& bounds) : tui::View(bounds) {}
  void SetDeleted(std::uint8_t recFlags);
  bool Deleted() const { return deleted_; }
  void Draw(tui::Canvas& canvas) override;

 private:
  bool deleted_ = false;
};

class QsoCounterPane : public tui::View {
 public:
  explicit QsoCounterPane(const tui::Rect& bounds) : tui::View(bounds) {}
  void SetCurrent(std::int32_t n);
  void SetTotal(std::int32_t n);
  void Draw(tui::Canvas& canvas) override;

 private:
  std::int32_t currentNo_ = 1;
  std::int32_t totalNo_ = 0;
};

class WorkedBeforePane : public tui::View {
 public:
  WorkedBeforePane(const tui::Rect& bounds, const EntryFlags& flags, const CheckState& checks,
                   const CountryLookupState& lookup, const NameLists& lists);
  void Draw(tui::Canvas& canvas) override;

 private:
  const EntryFlags& flags_;
  const CheckState& checks_;
  const CountryLookupState& lookup_;
  const NameLists& lists_;
};

class BandStatusPane : public tui::View {
 public:
  BandStatusPane(const tui::Rect& bounds, LogSummary& summary, const CheckState& checks,
                 EntryFlags& flags, const CountryLookupState& lookup, const BandTable& bands,
                 const NameLists& lists);
  void SetCountry(const std::string& name, const std::string& continent);
  void Recount();
  const BandStatus& Status() const { return status_; }
  void Draw(tui::Canvas& canvas) override;

 private:
  LogSummary& summary_;
  const CheckState& checks_;
  EntryFlags& flags_;
  const CountryLookupState& lookup_;
  const BandTable& bands_;
  const NameLists& lists_;
  BandStatus status_;
};

class ZoneGridPane : public tui::View {
 public:
  // The lookup state is written: a country without a CQ zone gets "NA".
  ZoneGridPane(const tui::Rect& bounds, const LogSummary& summary, const CheckState& checks,
               EntryFlags& flags, CountryLookupState& lookup, const NameLists& lists);
  void Recount();
  void UpdateZoneFlags();
  const ZoneGrid& Grid() const { return grid_; }
  void Draw(tui::Canvas& canvas) override;

 private:
  const LogSummary& summary_;
  const CheckState& checks_;
  EntryFlags& flags_;
  CountryLookupState& lookup_;
  const NameLists& lists_;
  ZoneGrid grid_;
};

}  // namespace kelvo
