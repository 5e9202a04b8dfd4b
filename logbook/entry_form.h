// The all-text form of one contact that dialogs, browse and prints work on,
// and its 236-byte layout (the first 203 bytes are the data record of the
// record edit dialog).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/bytes.h"

namespace kelvo {

constexpr std::size_t kEntryFormSize = 236;
constexpr std::size_t kEntryDialogDataSize = 203;  // call through remark

struct EntryFormWidths {
  static constexpr std::size_t Call = 13, Mode = 4, Freq = 7, Name = 10, Time = 5, Date = 8,
                               Qth = 15, QslVia = 8, Rst = 3, QslFlag = 1, State = 3, County = 15,
                               Awards = 11, Remark = 80, Country = 21, Zone = 2;
};

struct EntryForm {
  std::string call;
  std::string mode;
  std::string freq;
  std::string name;
  std::string time;  // four digits HHMM
  std::string date;  // six digits MMDDYY
  std::string qth;
  std::string qslVia;
  std::string hisRst;
  std::string myRst;
  std::string qslSent;      // "Y" or "N"
  std::string qslReceived;  // "Y" or "N"
  std::string state;
  std::string county;
  std::string awards;
  std::string remark;
  std::string country;
  std::string cqZone;  // two digits
  std::string ituZone;
  std::uint8_t recFlags = 0;
  // Bytes 232..235 belong to the record edit dialog's panes; the contact
  // conversions never touch them.
  std::array<std::uint8_t, 4> paneBytes{};

  bool operator==(const EntryForm&) const = default;
};

// The whole 236 bytes. Bytes after each string's length are zero.
void EncodeEntryForm(const EntryForm& form, ByteSpan out);
std::array<std::uint8_t, kEntryFormSize> EncodeEntryForm(const EntryForm& form);
EntryForm DecodeEntryForm(ConstByteSpan in);

}  // namespace kelvo
