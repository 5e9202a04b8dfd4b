// A real logbook in a temporary directory for the browse and search tests,
// and the record edit dialog stand-in that notes what it was asked to open.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browse/browse_sources.h"
#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "tests/support/temp_dir.h"

namespace kelvo::test {

// Contact n of the test logbooks: call "K" + n, date 07/04/94.
inline EntryForm NumberedContact(int n) {
  EntryForm f;
  f.call = std::string("K");
  f.call += std::to_string(n);
  f.mode = std::string("SSB");
  f.freq = std::string("14.200");
  f.time = std::string("1234");
  f.date = std::string("070494");
  f.hisRst = std::string("59");
  f.myRst = std::string("57");
  f.qslSent = std::string("N");
  f.qslReceived = std::string("N");
  f.cqZone = std::string("05");
  f.ituZone = std::string("08");
  return f;
}

class BrowseLogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    log_.SetLogPath(dir_.Path(), "TEST.KLV");
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  }
  void TearDown() override { log_.CloseLogBook(); }

  // Appends contacts 1..count, each made by `contact` (NumberedContact by
  // default).
  void Fill(int count, const std::function<EntryForm(int)>& contact = NumberedContact) {
    for (int n = 1; n <= count; ++n)
      ASSERT_TRUE(log_.StoreQso(contact(n), log_.NextRecordNo(), SyncMode::Deferred));
    ASSERT_TRUE(log_.SyncLogBook());
  }

  // The sources with an editor that only notes the contact and the call
  // that the shared form held when it was opened.
  BrowseSources Sources() {
    return BrowseSources{log_, {}, [this](std::int32_t n) {
                           opened_.push_back(n);
                           openedCalls_.push_back(log_.Form().call);
                           if (onOpen_) onOpen_(n);
                         }};
  }

  TempDir dir_;
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
  LogBookFile log_;
  std::vector<std::int32_t> opened_;
  std::vector<std::string> openedCalls_;
  std::function<void(std::int32_t)> onOpen_;
};

}  // namespace kelvo::test
