// A logbook in a fresh directory with a small country list, the statistics
// and the entry state, and the record edit dialog run on the in-memory
// screen against them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "entry/views/entry_context.h"
#include "entry/views/qso_edit_dialog.h"
#include "lists/views/dialog_country_chooser.h"
#include "summary/summary_update.h"
#include "tests/support/temp_dir.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::entry_test {

inline CountryEntry Row(std::string from, std::string to, std::string name, std::string cont,
                        std::string cq, std::string itu) {
  return {from, to, name, "", cont, itu, cq, "40.0", "-75.0"};
}

struct Contact {
  std::string call;
  std::string mode = "SSB";
  std::string freq = "14.200";
  std::string country;  // as stored
  std::string cq;
  std::string itu;
  bool confirmed = false;
  std::string name = "Op";
};

class EntryFixture : public ::testing::Test {
 protected:
  EntryFixture() {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    setup_.switches.AutoDateTime = 3;
    setup_.switches.Latitude = "40.0";
    setup_.switches.Longitude = "-75.0";
    countries_.AddRow(Row("Q00", "QZZ", "Qland", "EU", "14", "28"));
    countries_.AddRow(Row("W00", "WZZ", "Wland", "NA", "05", "08"));
    countries_.AddRow(Row("K00", "KZZ", "Kland", "NA", "04", "07"));
    log_.SetLogPath(dir_, "LOG1.KLV");
    EXPECT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  }
  ~EntryFixture() override { log_.CloseLogBook(); }

  // Stores a contact and counts it as the statistics of a rebuild would.
  void Log(const Contact& c) {
    EntryForm f;
    f.call = c.call;
    f.mode = c.mode;
    f.freq = c.freq;
    f.name = c.name;
    f.time = "1015";
    f.date = "070494";
    f.hisRst = f.myRst = "59";
    f.qslSent = "N";
    f.qslReceived = c.confirmed ? "Y" : "N";
    f.country = c.country;
    f.cqZone = c.cq;
    f.ituZone = c.itu;
    ASSERT_TRUE(log_.StoreQso(f, log_.NextRecordNo()));
    CheckState checks;
    CheckMode(c.mode, lists_, checks);
    CheckFreq(c.freq, bands_, checks);
    CountryCounts& node = summary_.FindOrAddCountryCounts(c.country, "NA");
    CountContact(summary_, &node, std::atol(c.cq.c_str()), std::atol(c.itu.c_str()),
                 checks.CurrentMode, checks.CurrentBand, c.confirmed, +1);
  }
  // Builds the recent-call index again, as opening the logbook does.
  void Reopen() {
    log_.CloseLogBook();
    ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  }

  // The worked and confirmed count of a country at (mode, band).
  CountPair CountryCount(const std::string& name, int mode, int band) {
    std::size_t i = summary_.FindCountryNode(name);
    if (i == LogSummary::kNone) return {};
    return summary_.Countries()[i].counts.At(mode, band);
  }
  CountPair CqCount(int zone, int mode, int band) {
    return summary_.Zones().Cq(zone).At(mode, band);
  }

  QsoRecord Stored(std::int32_t n) {
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(log_.ReadContact(n, rec, remark));
    return rec;
  }

  // Runs body on the session's program thread with an application and the
  // record edit dialog's context (the country dialogs answering lookups).
  template <typename Body>
  void StartWithContext(test::TestSession& s, Body body) {
    s.Start([this, &s, body] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      lists_views::CountryDialogContext dialogs{app, countries_, dir_};
      lists_views::DialogCountryChooser chooser(dialogs);
      EntryContext ctx{app,    log_,      summary_, countries_,   chooser, bands_,  lists_,
                       setup_, s.Clock(), {},       greatCircle_, checks_, lookup_, flags_};
      body(app, ctx);
    });
  }

  // Runs the dialog on contact n (read into the shared form first when it
  // exists) on the session's program thread.
  void OpenEditor(test::TestSession& s, std::int32_t n) {
    StartWithContext(s, [this, n](tui::Application&, EntryContext& ctx) {
      if (n < log_.NextRecordNo() && !log_.ReadQso(log_.Form(), n)) ADD_FAILURE() << n;
      OpenQsoEditor(ctx, n);
    });
  }

  // Runs the dialog on a new contact with fields typed in, as a DX spot
  // opens it.
  void OpenTyped(test::TestSession& s, TypedFields fields) {
    StartWithContext(
        s, [fields](tui::Application&, EntryContext& ctx) { OpenNewQsoTyped(ctx, fields); });
  }

  test::TempDir temp_;
  const std::string dir_ = temp_.Path();
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
  SetupData setup_;
  CountryList countries_;
  LogBookFile log_;
  LogSummary summary_;
  GreatCircleData greatCircle_;
  CheckState checks_;
  CountryLookupState lookup_;
  EntryFlags flags_;
};

// Screen text of dialog row r from dialog column c, n characters (the dialog
// sits on the desktop, one row below the menu bar).
inline std::string At(test::TestSession& s, int r, int c, int n) {
  return s.RowBytes(r + 1).substr(static_cast<std::size_t>(c), static_cast<std::size_t>(n));
}

inline KeyInput Alt(char letter) {
  return KeyInput{KeyCode::Char, static_cast<std::uint8_t>(letter), kModAlt};
}

}  // namespace kelvo::entry_test
