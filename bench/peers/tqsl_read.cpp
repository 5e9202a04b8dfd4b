// TQSL's own ADIF reader (libtqsllib of Debian's trustedqsl) on an ADIF
// file: every field read as TQSL's signing reads a log, the fields it signs
// matched by name; prints the seconds, the records and the fields.
// The package ships the library without its header: the few declarations
// below follow the library's documented ADIF interface.
//   tqsl_read FILE
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
using TqslAdif = void*;
enum TqslRangeType { kRangeNone, kRangeMinMax, kRangeEnumeration };
enum TqslFieldStatus {
  kFieldSuccess,
  kFieldNoNameMatch,
  kFieldNoTypeMatch,
  kFieldNoRangeMatch,
  kFieldNoEnumerationMatch,
  kFieldNoResultAllocation,
  kFieldNameLengthOverflow,
  kFieldDataLengthOverflow,
  kFieldSizeOverflow,
  kFieldTypeOverflow,
  kFieldErroneousState,
  kFieldEof
};
struct TqslFieldDefinition {
  char name[65];
  char type[2];
  TqslRangeType rangeType;
  unsigned int maxLength;
  long minValue;
  long maxValue;
  const char** enumStrings;
  void* userPointer;
};
struct TqslFieldResult {
  char name[65];
  char size[11];
  char type[2];
  unsigned char* data;
  unsigned int nameIndex;
  void* userPointer;
  int line;
  char room[64];  // for a library that returns more than these
};
int tqsl_beginADIF(TqslAdif* adif, const char* filename);
int tqsl_getADIFField(TqslAdif adif, TqslFieldResult* field, TqslFieldStatus* status,
                      const TqslFieldDefinition* fields, const char* const* types,
                      unsigned char* (*allocator)(std::size_t));
int tqsl_endADIF(TqslAdif* adif);
}

namespace {

unsigned char* Allocate(std::size_t size) { return static_cast<unsigned char*>(std::malloc(size)); }

TqslFieldDefinition Field(const char* name, unsigned int maxLength) {
  TqslFieldDefinition f{};
  std::snprintf(f.name, sizeof f.name, "%s", name);
  f.rangeType = kRangeNone;
  f.maxLength = maxLength;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tqsl_read FILE\n");
    return 2;
  }
  // The fields of a contact TQSL signs, as its converter asks for them.
  const TqslFieldDefinition fields[] = {
      Field("CALL", 40),          Field("BAND", 6),       Field("MODE", 40),
      Field("SUBMODE", 40),       Field("FREQ", 20),      Field("FREQ_RX", 20),
      Field("BAND_RX", 6),        Field("QSO_DATE", 8),   Field("TIME_ON", 6),
      Field("SAT_NAME", 20),      Field("PROP_MODE", 20), Field("STATION_CALLSIGN", 40),
      Field("MY_GRIDSQUARE", 12), Field("EOR", 0),        Field("", 0),
  };
  const char* const types[] = {"D", "T", "M", "C", "N", "6", ""};
  const auto start = std::chrono::steady_clock::now();
  TqslAdif adif = nullptr;
  if (tqsl_beginADIF(&adif, argv[1]) != 0) {
    std::fprintf(stderr, "tqsl_read: cannot open %s\n", argv[1]);
    return 1;
  }
  long records = 0, read = 0, other = 0;
  for (;;) {
    TqslFieldResult field{};
    TqslFieldStatus status = kFieldSuccess;
    if (tqsl_getADIFField(adif, &field, &status, fields, types, Allocate) != 0) break;
    std::free(field.data);
    if (status == kFieldEof) break;
    if (status == kFieldSuccess) {
      ++read;
      if (std::strcmp(field.name, "EOR") == 0) ++records;
    } else {
      ++other;
    }
  }
  tqsl_endADIF(&adif);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("tqsl: %ld records, %ld fields matched, %ld others; read %.2f s\n", records, read,
              other, seconds);
  return 0;
}
