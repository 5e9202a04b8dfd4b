// ADIF's XML form read into the records the tagged reader gives, and files
// whose writer counted lengths in characters instead of bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adif/adif_writer.h"
#include "adif/adx.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {
namespace {

// Every field of every record as "NAME=value;", a record a line.
template <typename Reader>
std::string ReadAll(const std::string& path, bool* failed = nullptr,
                    bool* countedCharacters = nullptr) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  std::string out;
  {
    // The inner block destroys the reader before the descriptor is closed, so nothing the reader
    // does on its way out can meet a closed descriptor.
    Reader reader(fd);
    AdifRecord record;
    // One record object serves every call, so names and values are copied into the text before the
    // next call can change them. A record without its end is marked in the text, so it cannot pass
    // for a whole one in a comparison.
    while (reader.Next(record)) {
      for (const AdifField& f : record.fields)
        out += std::string(f.name) + "=" + std::string(f.value) + ";";
      out += record.ended ? "\n" : "(not ended)\n";
    }
    // Asked after the loop, because Next returns false both at the end of the file and where
    // reading broke off.
    if (failed) *failed = reader.ReadFailed();
    // The condition is settled at compile time: for AdxReader the call is dropped, so that class
    // needs no such method, and the caller's flag keeps the value it came with.
    if constexpr (std::is_same_v<Reader, AdifReader>) {
      if (countedCharacters) *countedCharacters = reader.CountedCharacters();
    }
  }
  close(fd);
  return out;
}

TEST(Adx, RecordsWithApplicationAndUserFields) {
  test::TempDir dir;
  dir.Write("IN.adx",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER><USERDEF FIELDID=\"1\">EPC</USERDEF>"
            "</HEADER>\n<RECORDS>\n"
            "<RECORD><CALL>DL1ABC</CALL><QSO_DATE>20240105</QSO_DATE>"
            "<NAME>J\xC3\xBCrgen &amp; Co</NAME><COMMENT><![CDATA[a <b>]]></COMMENT>"
            "<APP PROGRAMID=\"LoTW\" FIELDNAME=\"ModeGroup\" TYPE=\"S\">DATA</APP>"
            "<USERDEF FIELDNAME=\"epc\">1234</USERDEF><EMPTY/></RECORD>\n"
            "<record><call>K1ABC</call></record>\n"
            "</RECORDS></ADX>\n");
  EXPECT_EQ(ReadAll<AdxReader>(dir.File("IN.adx")),
            "CALL=DL1ABC;QSO_DATE=20240105;NAME=J\xC3\xBCrgen & Co;COMMENT=a <b>;"
            "APP_LOTW_MODEGROUP=DATA;EPC=1234;EMPTY=;\n"
            "CALL=K1ABC;\n");
}

// What the writer's XML form holds reads back field for field, names XML
// cannot take as elements included.
TEST(Adx, TheWrittenFormReadsBack) {
  AdifWriter out;
  // XML allows no "--" inside a comment, so this header text would make the file unreadable if it
  // went into one as it stands.
  out.XmlHeader("a -- comment", DateTime{2024, 1, 5, 12, 0, 0});
  const std::pair<const char*, const char*> fields[] = {
      {"CALL", "DL1ABC"},     {"COMMENT", "a <b> & \"c\"\ttab"}, {"9X", "digit first"},
      {"A&B\"C", "odd name"}, {"APP_LOTW_MODEGROUP", "DATA"},
  };
  for (const auto& [name, value] : fields) out.Field(name, value);
  out.EndRecord();
  out.Field("CALL", "K1ABC");
  out.EndRecord();
  out.Footer();
  test::TempDir dir;
  dir.Write("OUT.adx", std::string(out.Text()));
  // Starts as true, so the check below holds only if ReadAll stored the reader's own answer.
  bool failed = true;
  EXPECT_EQ(ReadAll<AdxReader>(dir.File("OUT.adx"), &failed),
            "CALL=DL1ABC;COMMENT=a <b> & \"c\"\ttab;9X=digit first;A&B\"C=odd name;"
            "APP_LOTW_MODEGROUP=DATA;\nCALL=K1ABC;\n")
      << out.Text();
  EXPECT_FALSE(failed) << out.Text();
}

// Records before the damage come in (the XML is read as it streams, the
// parser a little ahead of the records it gives); the import then stops,
// saying where.
TEST(Adx, BrokenXmlStopsWithAReason) {
  test::TempDir dir;
  std::string adx = "<?xml version=\"1.0\"?>\n<ADX><RECORDS>\n";
  // The times run from 1000 to 1819 without a minute above 59: minute 75 gives 1000 + 100 + 15 =
  // 1115. Call and date are the same throughout, so the time is what keeps the contacts from being
  // duplicates of each other.
  for (int minute = 0; minute < 500; ++minute)
    adx += "<RECORD><CALL>DL1ABC</CALL><QSO_DATE>20240105</QSO_DATE><TIME_ON>" +
           std::to_string(1000 + minute / 60 * 100 + minute % 60) +
           "</TIME_ON><FREQ>14.2</FREQ><MODE>SSB</MODE></RECORD>\n";
  adx += "<RECORD><CALL>K1ABC</CALL></RECRD></RECORDS></ADX>\n";
  dir.Write("LOG.adx", adx);
  bool failed = false;
  const std::string read = ReadAll<AdxReader>(dir.File("LOG.adx"), &failed);
  EXPECT_TRUE(failed);
  const auto records = std::count(read.begin(), read.end(), '\n');
  // Up to ten of the 500 whole records may be lost to the parser running ahead. The upper limit
  // keeps K1ABC, whose record never closes, from being given as a record.
  EXPECT_GE(records, 490);
  EXPECT_LE(records, 500);
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  const ImportResult r = log.Import(SmallCountryList(), dir.File("LOG.adx"));
  // The import must take exactly as many records as the bare reader gave for the same file, so
  // none that was read before the damage is dropped.
  EXPECT_EQ(r.imported, records);
  EXPECT_FALSE(r.complete);
  EXPECT_NE(r.failure.find("as ADX: the XML is broken near line 503"), std::string::npos)
      << r.failure;
}

// "Jürgen" is 6 characters and 7 bytes.
TEST(AdifLengths, CountedInCharactersWhereTheTwoReadingsDiffer) {
  // `read` is the text ReadAll gives, `characters` whether the reader took the lengths as
  // characters. With NAME:6, six bytes end after "Jürge" and leave an "n" before the next tag,
  // while six characters end where the name does. With NAME:2 and a lone "ü", two bytes fit and
  // two characters would swallow the "<" of the next tag. Where both readings reach the next tag,
  // as with NAME:7 and a line feed, bytes win.
  struct Case {
    const char* what;
    const char* text;
    const char* read;
    bool characters;
  } cases[] = {
      {"bytes", "<NAME:7>J\xC3\xBCrgen <QTH:3>Ulm <EOR>", "NAME=J\xC3\xBCrgen;QTH=Ulm;\n", false},
      {"characters", "<NAME:6>J\xC3\xBCrgen <QTH:3>Ulm <EOR>", "NAME=J\xC3\xBCrgen;QTH=Ulm;\n",
       true},
      {"characters, the next tag at once", "<NAME:6>J\xC3\xBCrgen<QTH:3>Ulm<EOR>",
       "NAME=J\xC3\xBCrgen;QTH=Ulm;\n", true},
      {"characters, one field a line", "<NAME:6>J\xC3\xBCrgen\n<QTH:3>Ulm\n<EOR>",
       "NAME=J\xC3\xBCrgen;QTH=Ulm;\n", true},
      {"bytes, with a blank the characters would take", "<NAME:7>J\xC3\xBCrgen\n<EOR>",
       "NAME=J\xC3\xBCrgen;\n", false},
      {"bytes of a value that holds text after it", "<NAME:7>J\xC3\xBCrgen x<EOR>",
       "NAME=J\xC3\xBCrgen;\n", false},
      {"characters would run into the next tag", "<NAME:2>\xC3\xBC<QTH:3>Ulm<EOR>",
       "NAME=\xC3\xBC;QTH=Ulm;\n", false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("IN.ADI", std::string(c.text) + "\n");
    // Each case has its own file and reader, so what was decided about the lengths of one file
    // cannot carry over to the next.
    bool characters = false;
    EXPECT_EQ(ReadAll<AdifReader>(dir.File("IN.ADI"), nullptr, &characters), c.read) << c.what;
    EXPECT_EQ(characters, c.characters) << c.what;
  }
}

// Each field's line is that of its tag, whether the reader gives the
// fields or leaves them to the caller (the import's batches), across line
// breaks between fields, inside values and a refill of the reader's buffer.
TEST(AdifLines, EachFieldIsOnTheLineOfItsTag) {
  const std::string big(1'500'000, 'x');  // beyond the reader's first read
  const std::string text =
      "header\r\n<EOH>\r\n"                            // 1-2
      "<CALL:5>QX1AB <NAME:3>Bob\r\n"                  // 3
      "\r\n<COMMENT:11>two\r\nlines <QTH:3>Ulm\n"      // 4-6
      "<EOR>\n<CALL:5>QX2CD<GRIDSQUARE:4>JO62<EOR>\n"  // 7-8
      "<COMMENT:" +
      std::to_string(big.size() + 1) + ">" + big + "\n<CALL:5>QX3EF\n<EOR>\n";  // 9-10
  const std::vector<std::vector<std::int64_t>> lines = {{3, 3, 5, 6}, {8, 8}, {9, 10}};
  test::TempDir dir;
  dir.Write("IN.ADI", text);
  for (const bool leave : {false, true}) {
    const int fd = open(dir.File("IN.ADI").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    AdifReader reader(fd);
    reader.LeaveFields(leave);
    AdifRecord record;
    std::vector<std::vector<std::int64_t>> read;
    while (reader.Next(record)) {
      std::vector<std::int64_t>& of = read.emplace_back();
      if (!leave) {
        for (const AdifField& f : record.fields) of.push_back(f.line);
        continue;
      }
      EXPECT_TRUE(record.fields.empty());
      // With the fields left to the caller, a tag's line has to be worked out from the raw record
      // and the line that record starts on. Taking RawAt from tagAt turns the reader's position
      // into an offset within record.raw.
      LinesOfTags tags(record.raw, record.line);
      for (const AdifReader::FieldAt& f : reader.Fields())
        of.push_back(tags.At(f.tagAt - static_cast<std::size_t>(reader.RawAt())));
    }
    close(fd);
    EXPECT_EQ(read, lines) << (leave ? "left to the caller" : "given by the reader");
  }
}

TEST(AdifLengths, TheImportWarnsOncePerFile) {
  test::TempDir dir;
  std::string adi;
  for (const char* call : {"DL1ABC", "DL2ABC"})
    adi += std::string("<CALL:6>") + call +
           " <QSO_DATE:8>20240105 <TIME_ON:4>1200 <FREQ:4>14.2 <MODE:3>SSB "
           "<NAME:6>J\xC3\xBCrgen <EOR>\n";
  dir.Write("IN.ADI", adi);
  OpenLog log;
  ASSERT_TRUE(log.Open(dir.Path()));
  RecordingListener notes;
  const ImportResult r = log.Import(SmallCountryList(), dir.File("IN.ADI"), {}, &notes);
  EXPECT_EQ(r.imported, 2);
  EXPECT_TRUE(r.characterLengths);
  ASSERT_EQ(notes.notes.size(), 1u);
  EXPECT_NE(notes.notes[0].text.find("count characters, not bytes"), std::string::npos);
  QsoRecord rec;
  std::string remark;
  // The second contact is read, so the lengths must still be taken as characters after the one
  // warning was given. The two UTF-8 bytes of "ü" are the single byte 0x81 in the logbook.
  ASSERT_TRUE(log.log.ReadContact(2, rec, remark));
  EXPECT_EQ(rec.Name, "J\x81rgen");  // code page 437
}

}  // namespace
}  // namespace kelvo::test
