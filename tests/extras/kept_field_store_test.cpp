// The store of kept fields on its own: the stored form, the print that
// ties an entry to its contact, and the store's file beside a logbook.
#include "extras/kept_field_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

KeptFields Sample() {
  KeptFields f;
  f.Set("GRIDSQUARE", "JO62qm", 0);
  f.Set("name", std::string("J\xC3\xBCrgen \0 with a zero", 21), DerivedPrint("JURGEN"));
  f.Set("APP_X_LONG", std::string(300, 'x'), 7);
  return f;
}

TEST(KeptFields, TheStoredFormReadsBackAndDamageIsTold) {
  const KeptFields f = Sample();
  ASSERT_EQ(f.Find("Name")->name, "NAME") << "names are kept in upper case, found in any";
  const std::string bytes = f.Encode();
  EXPECT_EQ(KeptFields::Decode(bytes), f);
  std::vector<KeptFieldView> views;
  ASSERT_TRUE(DecodeKeptFieldViews(bytes, views));
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[1].value, f.All()[1].value);
  EXPECT_EQ(views[2].derived, 7u);
  // Every cut of the form but the whole is damage (or, at a field's end,
  // fewer fields): never a read beyond it.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const auto part = KeptFields::Decode(std::string_view(bytes).substr(0, cut));
    if (part) {
      EXPECT_LT(part->All().size(), 3u) << cut;
    }
    EXPECT_EQ(part.has_value(), DecodeKeptFieldViews(std::string_view(bytes).substr(0, cut), views))
        << cut;
  }
  EXPECT_FALSE(KeptFields::Decode(std::string("\0abc", 4)).has_value()) << "a name of no length";
  // A length written longer than it needs would not be written back the same.
  EXPECT_TRUE(KeptFields::Decode(std::string("\x01"
                                             "A"
                                             "\x01"
                                             "x"
                                             "\x00",
                                             5))
                  .has_value());
  EXPECT_FALSE(KeptFields::Decode(std::string("\x01"
                                              "A"
                                              "\x81\x00"
                                              "x"
                                              "\x00",
                                              6))
                   .has_value());
}

// WellFormed reads the bytes as Decode does: a valid form cut anywhere and
// with each byte changed to values that matter (0, 1, 0x7F, 0x80, 0xFF and
// its neighbours) is taken or refused by both alike.
TEST(KeptFields, WellFormedTakesWhatDecodeTakes) {
  std::string form;
  AppendKeptField(form, "GRIDSQUARE", "JO31", 0);
  AppendKeptField(form, "APP_X", std::string(200, 'v'), 0x0102030405060708ull);  // 2-byte length
  AppendKeptField(form, "NOTES", "", 1);
  AppendKeptField(form, std::string(255, 'N'), "x", 0);
  std::size_t taken = 0, refused = 0;
  auto same = [&](const std::string& bytes) {
    const bool decoded = KeptFields::Decode(bytes).has_value();
    EXPECT_EQ(KeptFields::WellFormed(bytes), decoded) << testing::PrintToString(bytes);
    ++(decoded ? taken : refused);
  };
  for (std::size_t cut = 0; cut <= form.size(); ++cut) same(form.substr(0, cut));
  for (std::size_t at = 0; at < form.size(); ++at)
    for (int v : {0, 1, 2, 0x7F, 0x80, 0x81, 0xFF, form[at] + 1, form[at] - 1}) {
      std::string bytes = form;
      bytes[at] = static_cast<char>(v);
      same(bytes);
    }
  // A length not in its shortest form, a derived number of 0, five length
  // bytes, a length beyond the end.
  same(
      std::string("\x01"
                  "A"
                  "\x81\x00"
                  "v"
                  "\x00",
                  6));
  same(
      std::string("\x01"
                  "A"
                  "\x01"
                  "v"
                  "\x01"
                  "\0\0\0\0\0\0\0\0",
                  12));
  same(
      std::string("\x01"
                  "A"
                  "\x81\x80\x80\x80\x00",
                  7));
  same(
      std::string("\x01"
                  "A"
                  "\xFF\xFF\xFF\xFF\x0F",
                  7));
  // A length in three groups that fits, and six groups.
  std::string long3;
  AppendKeptField(long3, "NOTES", std::string(20000, 'n'), 0);
  same(long3);
  same(long3.substr(0, long3.size() - 1));
  same(
      std::string("\x01"
                  "A"
                  "\x81\x80\x80\x80\x80\x00",
                  8));
  EXPECT_GT(taken, 100u);
  EXPECT_GT(refused, 100u);
}

TEST(KeptFields, SetReplacesAndAnEmptyValueRemoves) {
  KeptFields f = Sample();
  f.Set("gridsquare", "FN42", 3);
  EXPECT_EQ(f.All().size(), 3u);
  EXPECT_EQ(f.Find("GRIDSQUARE")->value, "FN42");
  f.Set("GRIDSQUARE", "", 0);
  EXPECT_EQ(f.Find("GRIDSQUARE"), nullptr);
  EXPECT_EQ(f.All().size(), 2u);
}

TEST(ContactPrint, TellsTheCallDateAndTimeAndNothingElse) {
  QsoRecord a;
  a.Call = "DL1ABC";
  a.Hour = 12;
  a.Minute = 34;
  a.Day = 5;
  a.Month = 1;
  a.Year = 24;
  QsoRecord other = a;
  other.Name = "Hans";
  other.Freq = "7.030";
  other.QslFlags = kQslReceivedBit;
  other.RecFlags = kDeletedBit;
  other.Call = "DL1ABC  ";  // blanks after the call mean nothing
  EXPECT_EQ(ContactPrint(other), ContactPrint(a));
  for (auto change : std::vector<std::function<void(QsoRecord&)>>{
           [](QsoRecord& r) { r.Call = "DL1ABD"; }, [](QsoRecord& r) { r.Hour = 13; },
           [](QsoRecord& r) { r.Minute = 35; }, [](QsoRecord& r) { r.Day = 6; },
           [](QsoRecord& r) { r.Month = 2; }, [](QsoRecord& r) { r.Year = 23; }}) {
    QsoRecord b = a;
    change(b);
    EXPECT_NE(ContactPrint(b), ContactPrint(a)) << b.Call;
  }
}

struct Logbook {
  explicit Logbook(const std::string& dir) {
    log.SetLogPath(dir, "LOG.KLV");
    EXPECT_TRUE(log.OpenLogBook(bands, modes, lists));
  }
  QsoRecord Store(const std::string& call) {
    EntryForm f;
    f.call = call;
    f.mode = "SSB";
    f.freq = "14.200";
    f.date = "010524";
    f.time = "1234";
    EXPECT_TRUE(log.StoreQso(f, log.NextRecordNo()));
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(log.ReadContact(log.NextRecordNo() - 1, rec, remark));
    return rec;
  }
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
};

TEST(KeptFieldStore, ReadingMakesNoFileAndEntriesBelongToTheirContact) {
  test::TempDir dir;
  Logbook l(dir.Path());
  const QsoRecord a = l.Store("DL1ABC");
  {
    KeptFieldStore read;
    ASSERT_TRUE(read.Open(l.log, KeptFieldStore::Access::Read));
    EXPECT_FALSE(read.Read(1, a).has_value());
  }
  EXPECT_FALSE(FileExists(KeptFieldStorePath(l.log.LogPath())));

  KeptFieldStore store;
  ASSERT_TRUE(store.Open(l.log, KeptFieldStore::Access::Write));
  ASSERT_TRUE(store.Put(1, a, Sample()));
  EXPECT_EQ(store.Read(1, a), Sample());
  QsoRecord renamed = a;
  renamed.Call = "DL1ABD";
  EXPECT_FALSE(store.Read(1, renamed).has_value()) << "another contact";
  // Followed through an edit, the entry belongs to the contact before and
  // after it.
  ASSERT_TRUE(store.Follow(1, a, renamed));
  EXPECT_TRUE(store.Read(1, a).has_value());
  EXPECT_TRUE(store.Read(1, renamed).has_value());
  QsoRecord third = a;
  third.Call = "K1XYZ";
  EXPECT_FALSE(store.Read(1, third).has_value());
  // An entry that does not belong to `before` is not made to belong.
  ASSERT_TRUE(store.Follow(1, third, a));
  EXPECT_FALSE(store.Read(1, third).has_value());
  ASSERT_TRUE(store.Put(1, a, KeptFields{}));
  EXPECT_FALSE(store.Entry(1).has_value()) << "no fields, no entry";
}

TEST(KeptFieldStore, AFileThatIsNoStoreIsToldAndLeftAlone) {
  for (const std::string& bytes : {std::string("not a database at all, but long enough to be read"),
                                   std::string(4096, '\0')}) {
    test::TempDir dir;
    Logbook l(dir.Path());
    dir.Write("LOG.FLD", bytes);
    for (auto access : {KeptFieldStore::Access::Read, KeptFieldStore::Access::Write}) {
      KeptFieldStore store;
      EXPECT_FALSE(store.Open(l.log, access));
      EXPECT_NE(store.Failure().find("LOG.FLD"), std::string::npos) << store.Failure();
    }
    auto after = ReadWholeFile(dir.File("LOG.FLD"));
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(after->begin(), after->end()), bytes);
  }
}

TEST(KeptFieldStore, AnEmptyFileIsAnEmptyStore) {
  // A kill just after the store's file was made leaves it empty.
  test::TempDir dir;
  Logbook l(dir.Path());
  const QsoRecord a = l.Store("DL1ABC");
  dir.Write("LOG.FLD", "");
  KeptFieldStore read;
  ASSERT_TRUE(read.Open(l.log, KeptFieldStore::Access::Read)) << read.Failure();
  EXPECT_FALSE(read.Entry(1).has_value());
  KeptFieldStore write;
  ASSERT_TRUE(write.Open(l.log, KeptFieldStore::Access::Write)) << write.Failure();
  ASSERT_TRUE(write.Put(1, a, Sample()));
  EXPECT_EQ(write.Read(1, a), Sample());
}

TEST(KeptFieldStore, AStoreThatIsALinkIsNotOpened) {
  test::TempDir dir, elsewhere;
  Logbook l(dir.Path());
  elsewhere.Write("victim", "precious");
  ASSERT_EQ(symlink(elsewhere.File("victim").c_str(), dir.File("LOG.FLD").c_str()), 0);
  KeptFieldStore store;
  EXPECT_FALSE(store.Open(l.log, KeptFieldStore::Access::Write));
  EXPECT_FALSE(store.Failure().empty());
  auto bytes = ReadWholeFile(elsewhere.File("victim"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "precious");
}

TEST(KeptFieldStore, AJournalThatIsALinkIsNotWrittenThrough) {
  test::TempDir dir, elsewhere;
  Logbook l(dir.Path());
  const QsoRecord a = l.Store("DL1ABC");
  elsewhere.Write("victim", "precious");
  ASSERT_EQ(symlink(elsewhere.File("victim").c_str(), dir.File("LOG.FLD-journal").c_str()), 0);
  KeptFieldStore store;
  EXPECT_FALSE(store.Open(l.log, KeptFieldStore::Access::Write) && store.Put(1, a, Sample()));
  auto bytes = ReadWholeFile(elsewhere.File("victim"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "precious");
}

}  // namespace
}  // namespace kelvo
