// Which ADIF field each field of a contact becomes, both ways. The table is
// in adif/README.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/adif_writer.h"
#include "adif/dxcc_numbers.h"
#include "adif/mode_mapping.h"
#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "logbook/entry_form.h"
#include "logbook/qso_conversion.h"
#include "logbook/qso_record.h"
#include "setup/band_mode_tables.h"

namespace kelvo {

// Application fields: what a contact holds that ADIF has no field for.
inline constexpr const char* kAppAwards = "APP_KELVO_AWARDS";
inline constexpr const char* kAppFreq = "APP_KELVO_FREQ";  // the frequency text as stored
inline constexpr const char* kAppMode = "APP_KELVO_MODE";  // a mode name ADIF does not know
// The country of a contact stored without one (in any case: "Unknown
// Country" is met too).
inline constexpr const char* kNoCountryName = "UnKnown Country";

// What writing a contact reads besides the contact. All borrowed.
struct ExportTables {
  const BandTable& bands;
  const CountryList& countries;
  const DxccNumbers& dxcc;
  QslManagerLookup qslManager;  // may be empty
  std::string stationCall;      // the operator's own call, STATION_CALLSIGN when set
};

// Writes contacts as ADIF records; remembers per frequency text, per mode
// name and per country what it worked out, so a long logbook is written
// quickly. The mode and country tables are emptied when they reach
// kMostRemembered entries, the frequency table (a real log has some
// 90,000 frequency texts) at kMostFrequencies, so that a logbook of ever
// new texts cannot make an export's memory grow with it.
class ContactWriter {
 public:
  static constexpr std::size_t kMostRemembered = 4096;
  // A real log's texts outnumber any table that stays small: a table of
  // a quarter of the size was as quick on a log of 88,000 texts.
  static constexpr std::size_t kFrequencySlots = 8192;
  static constexpr std::size_t kMostFrequencies = kFrequencySlots / 4 * 3;
  explicit ContactWriter(const ExportTables& tables) : tables_(tables) {}
  // What became of a contact: written as stored, written with its time
  // corrected (24:MM is 00:MM of the next day), or left out, its date or
  // time being none (30 February, 25:00).
  enum class Outcome { Written, Corrected, LeftOut };
  Outcome Write(AdifWriter& out, const QsoRecord& rec, std::string_view remark);
  // Why the last contact was corrected or left out.
  const std::string& Why() const { return why_; }

 private:
  struct FrequencyFacts {
    std::string_view band;   // BAND (ADIF's own name, never freed), empty for none
    bool number = false;     // a decimal number, written as FREQ
    bool keepText = false;   // APP_KELVO_FREQ: reading FREQ back would not give the text
    bool satellite = false;  // on a satellite row (limits that are no numbers)
  };
  struct CountryFacts {
    std::string continent;
    int dxcc = 0;
  };
  const FrequencyFacts& FrequencyOf(const std::string& freq);
  const ForeignMode& ModeOf(const std::string& mode);
  const CountryFacts& FactsOf(const QsoRecord& rec);
  // A text field, the logbook's characters as UTF-8.
  void Text(AdifWriter& out, std::string_view name, std::string_view cp437);

  const ExportTables& tables_;
  // Open addressing on the frequency text packed with its length into
  // eight bytes (a contact's text has at most seven); 0 marks a free slot.
  struct FrequencySlot {
    std::uint64_t key = 0;
    FrequencyFacts facts;
  };
  FrequencyFacts WorkOutFrequency(const std::string& freq) const;
  // AdifBandOfRow of each band row, worked out once.
  const std::string& BandOfRow(int row) const;
  mutable std::string rowBands_[kBandCount + 1];
  mutable bool rowBandsKnown_ = false;
  std::vector<FrequencySlot> frequencies_;
  std::size_t frequencyCount_ = 0;
  FrequencyFacts unpacked_;  // the facts of a text too long to pack
  std::unordered_map<std::string, ForeignMode> modes_;
  std::unordered_map<std::string, CountryFacts> countryFacts_;
  std::string key_;   // room for the next country key
  std::string room_;  // room for a text made UTF-8
  std::string why_;
};

// How a record's fields are read into a contact.
struct ImportTables {
  const BandTable& bands;
  const ModeTable& modes;
  const NameLists& lists;
  const ModeOverrides& overrides;
  bool eqslConfirms = false;  // EQSL_QSL_RCVD Y counts as confirmed
};

// One remark about a record: a warning (the record is imported all the
// same) or the reason it is rejected.
struct RecordNote {
  std::int64_t line = 0;
  std::string text;
};

// What reading remembers from one record to the next, for results that
// depend only on a field's text and the tables (which an import does not
// change): the mode of each mode, submode and own-mode text, the band of
// each frequency text.
struct ReadMemory {
  // Each table is emptied when it reaches this size, so that a file of
  // ever new texts cannot make an import's memory grow with it.
  static constexpr std::size_t kMostRemembered = 4096;
  std::unordered_map<std::string, ModeMatch> modes;
  // The band of a frequency, worked out without strings for the table it
  // was made for (a real log has tens of thousands of frequencies: a table
  // of those seen would be emptied again and again).
  std::shared_ptr<const BandMatcher> bands;
  const BandTable* bandsOf = nullptr;  // the table `bands` was made for
  std::string key;                     // room for the next mode key
};

// A record read as a contact. The form holds call through remark and the
// QSL flags; country, zones and flags are left for the country lookup.
// One ContactRead serves a whole import: its strings keep their room, its
// memory fills.
struct ContactRead {
  EntryForm form;
  std::string country;          // COUNTRY, as the logbook's characters
  std::string cqZone, ituZone;  // CQZ and ITUZ as two digits, empty when absent
  int dxcc = 0;                 // DXCC, 0 when absent
  std::uint8_t band = kNoBand;  // band row of the frequency, kNoBand for none
  std::string adifBand;         // the ADIF band of a frequency on no row ("60m"), else empty
  std::uint8_t mode = kNoMode;  // mode 1..6
  ModeMatch modeMatch;          // how the record's mode became it
  bool callChecked = true;      // the call passes the call check (else it is not counted)
  std::uint8_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool confirmed = false;  // QSL_RCVD or LOTW_QSL_RCVD is Y or V (EQSL_QSL_RCVD Y when asked)
  std::vector<RecordNote> warnings;
  bool rejected = false;
  RecordNote rejection;
  ReadMemory memory;
};

// Reads a record; syntax problems, a missing <EOR>, a missing or invalid
// call, date (a day of the calendar, 1930 or later), time, or mode, or
// neither a frequency nor an ADIF band reject it. A frequency on no band
// row is kept (band kNoBand); so is a call with a prefix before its slash
// that the call check refuses (callChecked false). `checks` receives the call,
// mode and frequency checks of the contact.
void ReadContact(const AdifRecord& record, const ImportTables& tables, CheckState& checks,
                 ContactRead& out);
// The same with the memory of another ContactRead (`out.memory` is not
// used): one memory serves the contacts a reader makes one after another.
void ReadContact(const AdifRecord& record, const ImportTables& tables, CheckState& checks,
                 ReadMemory& memory, ContactRead& out);

}  // namespace kelvo
