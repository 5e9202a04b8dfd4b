// What the entry dialog knows beyond the field checks: whether the
// duplicate is swapped in, and what the contact would add to the awards.
// Cleared with the rest of the entry state when a new contact starts.
#pragma once

namespace kelvo {

struct NewFlags {
  bool NewCountryAll = false;   // the country has no worked contact at all
  bool NewCountryHere = false;  // none on the current band in the current mode
  bool NewCqZoneAll = false;
  bool NewCqZoneHere = false;
  bool NewItuZoneAll = false;
  bool NewItuZoneHere = false;
};

struct EntryFlags {
  // On while the dialog shows the earlier contact swapped in by "Dupe" and
  // the duplicate pane holds the contact that was being entered.
  bool DupeMode = false;
  NewFlags news;

  void Reset() { *this = EntryFlags{}; }
};

}  // namespace kelvo
