// The configuration file "KELVO.CNF" in the program's directory: 9 records
// of 138 bytes, no header. Records 0 to 4 hold the five blocks of SetupData,
// records 5 to 8 are spaces. Every byte that no field covers, and every
// character position past a string's length, is a space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "platform/notifier.h"
#include "registry/help_contexts.h"
#include "setup/setup_data.h"

namespace kelvo {

inline constexpr const char* kSetupFileName = "KELVO.CNF";
inline constexpr std::size_t kSetupRecordSize = 138;
inline constexpr int kSetupRecordCount = 9;  // records 0..8
inline constexpr int kSetupBlockCount = 5;   // records 0..4 hold blocks
// Record selector meaning every record in turn.
inline constexpr int kAllSetupRecords = -1;

// Fills `buffer` (kSetupRecordSize bytes) with spaces, then stores the block
// of record n (0..8; 5..8 hold nothing).
void StoreSetupRecord(const SetupData& setup, int n, ByteSpan buffer);

// Copies the fields of record n (0..4) from `buffer` into its block, each
// string cut to its field's width.
void LoadSetupRecord(ConstByteSpan buffer, int n, SetupData& setup);

// Reads record n (0..4), or records 0..4 with kAllSetupRecords, each with its
// own open and close. `programDirectory` is empty or ends in "/"; the file
// name is matched without regard to case.
// - No file: the "Warning" notice "Configuration File Not Found~", then
//   WriteSetup of all records from the values in memory (shown once, also
//   for all records); when that fails, the SetupNotSavedText notice.
// - A selector outside 0..4: the "Warning" notice "Configuration File
//   Error~"; nothing is read.
// - A record that cannot be read whole (short or damaged file) leaves its
//   block as it was, unreported.
void ReadSetup(SetupData& setup, int selector, const std::string& programDirectory,
               Notifier& notifier);

// Writes record n (0..8), or records 0..8 in order with kAllSetupRecords,
// each with its own open, sync and close; a missing file is created, an
// existing one is never truncated, so the other records stay as they were.
// Returns false when a record did not reach the disk (full disk, read-only
// file or folder) or the selector is out of range; the caller tells the
// operator (SetupNotSavedText).
[[nodiscard]] bool WriteSetup(const SetupData& setup, int selector,
                              const std::string& programDirectory);

// The message for a configuration that could not be written, titled
// "ERROR": the file, what failed and what is kept.
std::string SetupNotSavedText(const std::string& programDirectory);

}  // namespace kelvo
