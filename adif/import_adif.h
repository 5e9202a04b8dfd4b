// Appending the records of an ADIF file to the open logbook, the way "Merge
// Log" appends a second logbook: each contact passes the field checks, gets
// its country (the record's COUNTRY with its CQZ and ITUZ when the country
// list holds that country, else the country of its DXCC number, else the
// prefix lookup), is counted in the statistics and stored with its remark.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "adif/contact_fields.h"
#include "adif/dxcc_numbers.h"
#include "adif/mode_mapping.h"
#include "adif/operation_progress.h"
#include "logbook/logbook_file.h"
#include "summary/summary_update.h"

namespace kelvo {

struct ImportOptions {
  // A record that matches a contact already in the logbook sets that
  // contact's QSL-received flag when the record is confirmed.
  bool confirmations = false;
  // --mode FT8=PCK and the mapping file: a foreign mode, submode or mode
  // group (PHONE, CW, DATA, IMAGE) to a logbook mode; the first of a name wins.
  ModeOverrides overrides;
  // EQSL_QSL_RCVD Y counts as confirmed (QSL_RCVD and LOTW_QSL_RCVD Y or V
  // always do).
  bool eqslConfirms = false;
};

// What the import works on, all owned by the caller. The logbook is open
// for writing and `counting.summary` holds its statistics; `counting.lookup`
// and `counting.checks` are the import's own.
struct ImportContext {
  LogBookFile& log;
  SummaryContext& counting;
  const ModeTable& modes;
  const DxccNumbers& dxcc;
  QslManagerLookup qslManager;  // for the forms of confirmed contacts; may be empty
};

// A warning or a rejection, with the line of the input it concerns.
struct ImportNote {
  std::int64_t line = 0;
  bool rejected = false;
  std::string text;
};

class ImportListener {
 public:
  virtual ~ImportListener() = default;
  virtual void Note(const ImportNote& note) = 0;
};

// The notes of an import as a terminal shows them: the first few of each
// kind, the rest only counted (the rejected file beside the input keeps
// every one). Notes are of one kind when they differ only in their words
// with digits (calls, numbers, values) and in being warnings or rejections.
class ImportNoteDigest {
 public:
  static constexpr std::int64_t kShownPerKind = 3;
  static constexpr std::size_t kMostKinds = 1000;
  // True when `note` is to be shown.
  bool Take(const ImportNote& note);
  struct NotShown {
    ImportNote first;  // the first note of the kind
    std::int64_t count = 0;
  };
  // The kinds with notes not shown, in the order they first appeared.
  std::vector<NotShown> Unshown() const;
  // Notes of kinds beyond the kMostKinds first, none shown.
  std::int64_t OthersUnshown() const;

 private:
  std::string key_;
  std::unordered_map<std::string, std::size_t> kindOf_;
  std::vector<NotShown> kinds_;  // count: the notes seen
  std::int64_t others_ = 0;
};

struct ImportResult {
  std::int64_t records = 0;     // records read
  std::int64_t imported = 0;    // appended as contacts
  std::int64_t duplicates = 0;  // matched a contact already in the logbook
  std::int64_t confirmed = 0;   // of the duplicates: confirmations newly set
  std::int64_t rejected = 0;
  std::int64_t warnings = 0;
  std::int64_t withoutCountry = 0;  // imported without a country
  // Of those: the record's DXCC number has no row in the country list.
  std::int64_t unlistedDxcc = 0;
  // Imported but counted in no band of the statistics: by the ADIF band of
  // a frequency no band row holds ("60m"; empty: on no ADIF band either).
  std::map<std::string, std::int64_t> noBandRow;
  // Imported but counted nowhere: a call with a prefix before the slash
  // that the call check refuses.
  std::int64_t uncheckedCalls = 0;
  // How foreign modes became logbook modes, other than by their own name:
  // "FT8 as PCK (mode group DATA)" and how many records.
  std::map<std::string, std::int64_t> modeMappings;
  // The file's lengths count characters, not bytes, where it matters.
  bool characterLengths = false;
  // IN.rejected.adi beside the input: the rejected records verbatim, each
  // after a line that gives its input line and reason, and the warnings as
  // lines of their own. Empty when there was nothing to write.
  std::string reportPath;
  // Ran to the end of the input. False when it stopped early: at the
  // operator's request (`stopped`; what was imported is kept, synced and
  // counted) or because something failed (`failure` says what).
  bool complete = false;
  bool stopped = false;
  std::string failure;
};

// The file beside the input that takes its rejected records.
std::string RejectedPathFor(const std::string& inPath);

// What the summary of an import tells beyond its counts, a line each: the
// mode mappings used, contacts counted in no band or nowhere, and why.
std::vector<std::string> ImportSummaryLines(const ImportResult& result);

// Imports `inPath`. Before the logbook changes, a marker beside it records
// the import; it is removed once the contacts are synced and the statistics
// files written, so an import cut short is reported by the next open. A
// contact that cannot be stored (full disk) stops the import; it is then
// not counted and the result says what happened. Before each record the
// import asks progress.StopRequested(); a stop then ends it as the end of
// the input would. Notes go to `listener` (may be null) as they arise.
ImportResult ImportAdif(ImportContext& ctx, const std::string& inPath, const ImportOptions& options,
                        OperationProgress& progress, ImportListener* listener);

}  // namespace kelvo
