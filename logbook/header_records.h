// The six header records at the start of every logbook file: record 0
// stamps the file and holds the mode names, records 1..3 the band table,
// records 4 and 5 are zero.
#pragma once

#include <string>

#include "logbook/qso_record.h"
#include "setup/band_mode_tables.h"

namespace kelvo {

constexpr int kHeaderRecords = 6;
constexpr const char* kLogBookIdentity = "This is Kelvo V3.01 LogBook DataBase File by";
constexpr const char* kLogBookMaker = "Brisk Amateur Softworks";
constexpr const char* kLogBookVersionText = "3.0";
constexpr double kLogBookVersion = 3.0;

// Header record n (0..5) built from the tables; every byte that no field
// covers is zero.
QsoBytes BuildHeaderRecord(int n, const BandTable& bands, const ModeTable& modes);
// Copies the fields of header record n into the tables (band names cut to
// their field widths). Records 4 and 5 carry nothing.
void ApplyHeaderRecord(int n, ConstByteSpan rec, BandTable& bands, ModeTable& modes);

// True when record 0 carries the version text "3.0" and the real 3.0.
bool HasLogBookVersion(ConstByteSpan record0);

// Each opens the file by itself (creating a missing file, never truncating
// one), transfers record n and closes it again, so they work on a logbook
// that is also open. ReadHeaderRecord leaves the tables unchanged and
// returns false when record n cannot be read whole.
[[nodiscard]] bool WriteHeaderRecord(const std::string& path, int n, const BandTable& bands,
                                     const ModeTable& modes);
bool ReadHeaderRecord(const std::string& path, int n, BandTable& bands, ModeTable& modes);

// The band table (header records 1..3) or the mode names (record 0) stored
// into the header of the existing logbook at `path` and synced to the disk.
// False when the file cannot be opened for writing or a record cannot be
// written: the tables are then in memory only. A missing file is not
// created.
[[nodiscard]] bool StoreBandTable(const std::string& path, const BandTable& bands,
                                  const ModeTable& modes);
[[nodiscard]] bool StoreModeTable(const std::string& path, const BandTable& bands,
                                  const ModeTable& modes);

}  // namespace kelvo
