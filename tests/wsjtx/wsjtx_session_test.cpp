// The session over real UDP sockets on loopback: a client socket sends the
// messages our encoder writes, the listener's thread receives them, and the
// session stores contacts in a real logbook in a temporary directory.
#include "wsjtx/wsjtx_session.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "tests/adif/adif_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wsjtx_client.h"

namespace kelvo {
namespace {

WsjtxStatus StatusOf(std::uint64_t hz, const std::string& mode) {
  WsjtxStatus s;
  s.dialHz = hz;
  s.mode = mode;
  return s;
}

using test::OpenLog;

// The added row covers JA00 to JSZZ, so both JA1XYZ and JA2ABC are found as Japan.
CountryList Countries() {
  CountryList list = test::SmallCountryList();
  list.AddRow(test::CountryRow("JA00", "JSZZ", "Japan", "AS", "25", "45"));
  return list;
}

using Client = test::WsjtxClient;

// Members are destroyed in reverse order, so the session goes before the listener its send
// callback uses and before the spot list, logbook and country list it was built on. Keep the
// session declared last of these.
struct SessionFixture : ::testing::Test {
  test::TempDir dir;
  CountryList countries = Countries();
  DxccNumbers dxcc;
  OpenLog open;
  SpotList spots;
  std::unique_ptr<WsjtxListener> listener;
  std::unique_ptr<WsjtxSession> session;
  // The tests' own clock, handed to Take and Poll. Moving it forward lets the wait for a twin
  // message run out without sleeping.
  std::int64_t nowMs = 1'000'000;

  void SetUp() override {
    ASSERT_TRUE(open.Open(dir.Path()));
    // Port 0 lets the system pick a free port, so test runs don't collide; the clients ask for it
    // with Port().
    WsjtxListener::Opened o = WsjtxListener::Open({"127.0.0.1", 0}, {});
    ASSERT_TRUE(o.listener) << o.error;
    listener = std::move(o.listener);
    // The clock given to the session always returns 100 and is separate from nowMs. Replies leave
    // through the listener's own socket, which is how highlights get back to the client.
    session = std::make_unique<WsjtxSession>(
        WsjtxLogContext{
            open.log, open.summary, countries, open.bands, open.modes, open.lists, dxcc, {}},
        spots, [] { return std::int64_t{100}; },
        [this](std::string_view bytes, const WsjtxPeer& to) { listener->Send(bytes, to); });
  }
  void TearDown() override { open.Close(); }

  // Waits until `count` datagrams have arrived and hands them to the session.
  void Deliver(std::size_t count) {
    std::size_t got = 0;
    // Five seconds at most, so a lost datagram fails the test instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got < count && std::chrono::steady_clock::now() < until) {
      // One Take may return several datagrams or none. Whatever it returns is handed on, even
      // beyond `count`, so that a surplus shows in the check below.
      for (const WsjtxDatagram& d : listener->Take()) {
        session->Take(d, nowMs);
        ++got;
      }
      // Gives the listener's thread time to receive before the next look.
      if (got < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Fails on too few and on too many. A failed ASSERT leaves only this function, and the calling
    // test goes on after it.
    ASSERT_EQ(got, count);
  }
  // The calls in record order, read from the logbook itself and not from what the session reports.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    QsoScanner scan = open.log.Scan(1);
    while (scan.Next()) calls.push_back(scan.Record().Call);
    return calls;
  }
  // Record numbers start at 1. A failed read is noted as a test failure, but the remark is still
  // returned.
  std::string Remark(std::int32_t n) {
    QsoRecord rec;
    std::string remark;
    EXPECT_TRUE(open.log.ReadContact(n, rec, remark));
    return remark;
  }
};

// The comment "from the 5" names the protocol's type number of QSO Logged, as "from the 12" does
// for Logged ADIF. The remark found in the logbook thus tells which of the two messages was
// stored.
WsjtxQsoLogged Qso(const std::string& call, int minute) {
  WsjtxQsoLogged q;
  q.timeOn = FromCivil({2027, 1, 1, 23, minute, 0});
  q.timeOff = FromCivil({2027, 1, 1, 23, minute, 45});
  q.dxCall = call;
  q.dxGrid = "PM95";
  q.txHz = 14'075'500;
  q.mode = "FT8";
  q.reportSent = "-12";
  q.reportReceived = "-08";
  q.comments = "from the 5";
  return q;
}

std::string AdifOf(const std::string& call, int minute, const std::string& comment) {
  return test::WsjtxAdif(call, minute, comment);
}

TEST_F(SessionFixture, QsoLoggedAndItsAdifAreOneContactInEitherOrder) {
  Client client(listener->Port());
  client.Send(Qso("JA1XYZ", 24));
  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "from the 12")});
  // The second pair comes the other way round, ADIF first, to show that the order of arrival
  // doesn't matter.
  client.Send(WsjtxLoggedAdif{AdifOf("K1ABC", 30, "adif first")});
  client.Send(Qso("K1ABC", 30));
  Deliver(4);
  std::vector<LoggedContact> logged = session->Poll(nowMs);
  // Goes past the wait, so a message wrongly left without its twin would now be stored too and
  // make the count larger than two.
  nowMs += ContactPairing::kWaitMs + 1;
  for (const LoggedContact& c : session->Poll(nowMs)) logged.push_back(c);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(Calls(), std::vector<std::string>({"JA1XYZ", "K1ABC"}));
  // The QSO Logged came first, yet its comment is not the one kept.
  EXPECT_EQ(Remark(1), "from the 12");  // the ADIF record was preferred
  EXPECT_EQ(Remark(2), "adif first");
  // The frequency is the transmit frequency of 14,075,500 Hz written in MHz. NEW COUNTRY is judged
  // against the logbook as it was before this contact.
  EXPECT_EQ(LoggedText(logged[0], "-"), "Logged JA1XYZ 14.0755 FT8 - NEW COUNTRY Japan");
  // Counted: Japan is worked now.
  SpotLine again{"WSJT-X", 14'075'000, "JA2ABC", "FT8", -1, ""};
  // JA2ABC itself was never logged, so a status other than new country can only come from the
  // summary, which the session must have updated while storing.
  EXPECT_EQ(ClassifySpot(again, {countries, open.bands, open.modes, open.summary}).status,
            SpotStatus::Unknown);
}

TEST_F(SessionFixture, AQsoLoggedAloneIsStoredWhenItsTwinDoesNotCome) {
  Client client(listener->Port());
  client.Send(Qso("JA1XYZ", 24));
  Deliver(1);
  EXPECT_TRUE(session->Poll(nowMs).empty());  // waiting for its ADIF twin
  // Exactly the wait and not a millisecond more: the message was taken at 1,000,000 and must be
  // given up as single at 1,000,000 + kWaitMs.
  nowMs += ContactPairing::kWaitMs;
  const std::vector<LoggedContact> logged = session->Poll(nowMs);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(logged[0].stored);
  EXPECT_EQ(Calls(), std::vector<std::string>({"JA1XYZ"}));
  EXPECT_EQ(Remark(1), "from the 5");
  // The twin arriving late is not a second contact.
  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "late")});
  Deliver(1);
  // The session has to remember the contact after storing it, or the late ADIF record would become
  // a second one.
  EXPECT_TRUE(session->Poll(nowMs + 10).empty());
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(SessionFixture, AnAdifAloneIsStoredAtOnceAndASecondContactIsADupe) {
  Client client(listener->Port());
  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "")});
  // Sixteen minutes after the first, so this is a contact of its own and not a repeat of the same
  // message.
  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 40, "")});
  Deliver(2);
  // The clock has not moved since delivery: an ADIF record is complete and needn't wait for a
  // twin.
  const std::vector<LoggedContact> logged = session->Poll(nowMs);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_FALSE(logged[0].duplicate);
  EXPECT_TRUE(logged[1].duplicate);
  EXPECT_EQ(LoggedText(logged[1], "-"), "Logged JA1XYZ 14.0755 FT8 - DUPE");
  // A dupe is marked in the text but still stored, so the logbook holds both.
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(SessionFixture, StatusIsTheRigAndACqDecodeIsAClassifiedSpot) {
  Client client(listener->Port());
  // The Status has to come before the decodes, because a decode carries only an audio offset and
  // the spot's frequency needs the dial frequency as well.
  client.Send(StatusOf(14'074'000, "FT8"));
  WsjtxDecode d;
  d.message = "CQ DX JA1XYZ PM95";
  d.deltaHz = 1500;
  d.mode = "~";
  client.Send(d);
  client.Send(d);                  // the same caller again: listed once
  d.message = "K1ABC JA1XYZ -10";  // not a CQ: no spot
  client.Send(d);
  Deliver(4);
  // The rig shows the plain dial frequency, without the decode's offset.
  EXPECT_EQ(session->Feed().Latest(), (RigStatus{true, {14'074'000, "FT8"}}));
  const std::vector<ReceivedSpot> listed = spots.Newest();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].line.spotter, "WSJT-X");
  // Dial frequency plus offset: 14,074,000 + 1,500.
  EXPECT_EQ(listed[0].line.hz, 14'075'500);
  const ClassifiedSpot c =
      ClassifySpot(listed[0].line, SpotContext{countries, open.bands, open.modes, open.summary});
  EXPECT_EQ(c.country, "Japan");
  EXPECT_EQ(c.status, SpotStatus::NewCountry);
  client.Send(WsjtxClose{});
  Deliver(1);
  // After a Close the rig no longer counts as answering, so the last frequency isn't taken for a
  // live one.
  EXPECT_FALSE(session->Feed().Latest().answering);
}

TEST_F(SessionFixture, ANeededCallerIsLitUpAndClearedOnceLogged) {
  Client client(listener->Port());
  client.Send(StatusOf(14'074'000, "FT8"));
  WsjtxDecode d;
  d.message = "CQ JA1XYZ PM95";
  d.mode = "~";
  client.Send(d);
  client.Send(d);  // heard again: lit once
  Deliver(3);
  // Highlights come back to the socket the client sent from. Two decodes were delivered, but only
  // one highlight may arrive.
  std::vector<WsjtxMessage> back = client.Received(2000);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].id, "WSJT-X");
  const auto& lit = std::get<WsjtxHighlight>(back[0].body);
  EXPECT_EQ(lit.call, "JA1XYZ");
  EXPECT_EQ(lit.background, WsjtxColor::Rgb(255, 85, 85));  // NEW COUNTRY's light red
  // The session keeps the lit calls with the status that lit them; this is what it later clears
  // from.
  EXPECT_EQ(session->Highlights().at("JA1XYZ"), SpotStatus::NewCountry);

  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "")});
  Deliver(1);
  // The highlight is cleared while the contact is stored, so Poll has to run before the client
  // looks for the answer.
  ASSERT_EQ(session->Poll(nowMs).size(), 1u);
  // Worked now on 20 m; with the logbook's six modes FT8 has no mode of its
  // own, so nothing more is needed there: the highlight is cleared.
  back = client.Received(2000);
  ASSERT_EQ(back.size(), 1u);
  const auto& cleared = std::get<WsjtxHighlight>(back[0].body);
  EXPECT_EQ(cleared.call, "JA1XYZ");
  // An invalid colour is how the protocol takes a highlight away; there is no separate message for
  // it.
  EXPECT_EQ(cleared.background, WsjtxColor::Invalid());
  EXPECT_TRUE(session->Highlights().empty());

  // WSJT-X closes and starts again: a needed caller is lit up anew.
  d.message = "CQ DL1ABC JO62";
  client.Send(d);
  Deliver(1);
  ASSERT_EQ(client.Received(2000).size(), 1u);
  // A restarted WSJT-X has lost its colours, so the Close must make the session forget what it
  // lit. Otherwise the next decode of DL1ABC would count as already lit and send nothing, as the
  // repeated decode did above.
  client.Send(WsjtxClose{});
  client.Send(StatusOf(14'074'000, "FT8"));
  client.Send(d);
  Deliver(3);
  back = client.Received(2000);
  // One message only: the Close itself sends no clearing highlight back.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::get<WsjtxHighlight>(back[0].body).call, "DL1ABC");
  EXPECT_NE(std::get<WsjtxHighlight>(back[0].body).background, WsjtxColor::Invalid());

  // The program ends: the light is taken back.
  session->ClearHighlights();
  // Only DL1ABC is still lit; JA1XYZ was cleared when it was logged and must not be cleared again.
  back = client.Received(2000);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::get<WsjtxHighlight>(back[0].body).call, "DL1ABC");
  EXPECT_EQ(std::get<WsjtxHighlight>(back[0].body).background, WsjtxColor::Invalid());
}

TEST_F(SessionFixture, MalformedDatagramsAreCountedAndChangeNothing) {
  Client client(listener->Port());
  // A valid message to damage, so that each variant below is wrong in one place only.
  const std::string adif = EncodeWsjtx({2, "WSJT-X", WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "")}});
  client.Send(std::string("garbage"));
  // The record's length field still states the full size, so it now reaches five bytes past the
  // end.
  client.Send(adif.substr(0, adif.size() - 5));
  // Offset 4 is the schema, set to 9 here; offset 12 in the next variant is the id's length, set
  // to nearly 4 GB.
  client.Send(std::string(adif).replace(4, 4, std::string("\0\0\0\x09", 4)));
  client.Send(std::string(adif).replace(12, 4, "\xff\xff\xff\xf0"));
  // Well formed, but no contact: no record, a record without a call.
  client.Send(WsjtxLoggedAdif{"<adif_ver:5>3.1.0 <EOH> nothing here"});
  client.Send(WsjtxLoggedAdif{"<mode:3>FT8 <qso_date:8>20270101 <EOR>"});
  Deliver(6);
  EXPECT_TRUE(session->Poll(nowMs + 10'000).empty());
  // Refused counts datagrams that don't decode; noContact counts those that decode but hold
  // nothing to log. Together they account for all six.
  EXPECT_EQ(session->Counts().refused, 4u);
  EXPECT_EQ(session->Counts().noContact, 2u);
  // Neither the pending file nor the logbook may be touched: the next record number is still the
  // first.
  EXPECT_FALSE(FileExists(PendingPathFor(open.log.LogPath())));
  EXPECT_EQ(open.log.NextRecordNo(), 1);
}

TEST_F(SessionFixture, AContactTheLogbookCannotTakeWaitsInThePendingFile) {
  open.Close();  // as while the terminal runs
  Client client(listener->Port());
  client.Send(WsjtxLoggedAdif{AdifOf("JA1XYZ", 24, "kept")});
  Deliver(1);
  const std::vector<LoggedContact> logged = session->Poll(nowMs);
  ASSERT_EQ(logged.size(), 1u);
  // Not stored but pending: the session reports the contact all the same, so the operator learns
  // where it went.
  EXPECT_FALSE(logged[0].stored);
  EXPECT_TRUE(logged[0].pending);
  const std::string pending = PendingPathFor(open.log.LogPath());
  // The pending file imports as any ADIF file does.
  ASSERT_TRUE(open.Open(dir.Path()));
  test::RecordingListener notes;
  ImportOptions options;
  // The logbook's modes have no FT8, so the import is told to file it under PCK.
  options.overrides = {{"FT8", "PCK"}};
  const ImportResult r = open.Import(countries, pending, options, &notes);
  EXPECT_EQ(r.imported, 1);
  // The remark has gone from the datagram through the pending file into the logbook, which shows
  // that the file keeps more than the call.
  EXPECT_EQ(Remark(1), "kept");
}

TEST(WsjtxSetting, TheVariableNamesAnAddressOrNone) {
  // A null value is an unset variable, and like an empty one it gives the default address. "off"
  // gives no endpoint and no error, while a bad value gives no endpoint and an error, so callers
  // must look at both. A port is required and must lie between 1 and 65535; an IPv6 address stands
  // in brackets.
  struct Case {
    const char* value;
    std::optional<WsjtxEndpoint> endpoint;
    bool error;
  } cases[] = {
      {nullptr, WsjtxEndpoint{"127.0.0.1", 2237}, false},
      {"", WsjtxEndpoint{"127.0.0.1", 2237}, false},
      {"off", std::nullopt, false},
      {"OFF", std::nullopt, false},
      {"224.0.0.73:2237", WsjtxEndpoint{"224.0.0.73", 2237}, false},
      {"[::1]:2238", WsjtxEndpoint{"::1", 2238}, false},
      {"localhost:2240", WsjtxEndpoint{"localhost", 2240}, false},
      {"127.0.0.1", std::nullopt, true},
      {"127.0.0.1:0", std::nullopt, true},
      {"127.0.0.1:70000", std::nullopt, true},
      {"wsjtx.example:2237", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const WsjtxSetting s = ParseWsjtxSetting(c.value);
    // Names the null case "unset" in the message, since a null pointer can't be printed as text.
    EXPECT_EQ(s.endpoint, c.endpoint) << (c.value ? c.value : "unset");
    EXPECT_EQ(!s.error.empty(), c.error) << (c.value ? c.value : "unset");
  }
}

TEST(WsjtxListenerTest, AMulticastGroupIsJoined) {
  // Both listeners and the sender must use the same port, so it is chosen beforehand and not left
  // to each socket with port 0.
  const std::uint16_t port = test::FreeUdpPort();
  WsjtxListener::Opened o = WsjtxListener::Open({"224.0.0.73", port}, {});
  // Some machines have no interface that takes multicast; that is a property of the machine and
  // not a failure of the listener.
  if (!o.listener) GTEST_SKIP() << "no interface here takes multicast: " << o.error;
  // A second program joins the same group and port.
  WsjtxListener::Opened other = WsjtxListener::Open({"224.0.0.73", port}, {});
  ASSERT_TRUE(other.listener) << other.error;
  // Sent out of the loopback only, as WSJT-X does when its operator picks it.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  in_addr loopback{};
  loopback.s_addr = htonl(INADDR_LOOPBACK);
  // Without this the routing table would choose the interface, and the datagram could leave by
  // another one than the loopback.
  ASSERT_EQ(setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback), 0);
  sockaddr_in group{};
  group.sin_family = AF_INET;
  group.sin_port = htons(port);
  inet_pton(AF_INET, "224.0.0.73", &group.sin_addr);
  const std::string heartbeat = EncodeWsjtx({2, "WSJT-X", WsjtxHeartbeat{3, "2.6.1", ""}});
  ASSERT_EQ(sendto(fd, heartbeat.data(), heartbeat.size(), 0, reinterpret_cast<sockaddr*>(&group),
                   sizeof group),
            static_cast<ssize_t>(heartbeat.size()));
  close(fd);
  // Multicast gives each joined socket its own copy, so both listeners must receive the heartbeat,
  // not just one of them.
  for (WsjtxListener* l : {o.listener.get(), other.listener.get()}) {
    std::vector<WsjtxDatagram> got;
    // Up to 500 looks with 2 ms between them, about one second, ending with the first datagram
    // seen.
    for (int i = 0; i < 500 && got.empty(); ++i) {
      got = l->Take();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes.size(), heartbeat.size());
  }
}

TEST(WsjtxListenerTest, AFullQueueStillTakesAContact) {
  // Nobody takes the queue (the terminal runs): decodes fill it, a contact
  // still finds room.
  WsjtxListener::Opened o = WsjtxListener::Open({"127.0.0.1", 0}, {});
  ASSERT_TRUE(o.listener);
  test::WsjtxClient client(o.listener->Port());
  WsjtxDecode d;
  d.message = "CQ K1ABC FN42";
  // Sent in batches the reader keeps up with (the system drops what its
  // socket buffer cannot hold), until the queue itself turns some away.
  for (int batch = 0; batch < 100 && o.listener->Dropped() == 0; ++batch) {
    // At most 100 batches of 256, or 25,600 decodes; the outer loop ends as soon as the listener
    // reports a drop.
    for (int i = 0; i < 256; ++i) client.Send(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Proves that the queue really was full; without it the contact below would show nothing.
  ASSERT_GT(o.listener->Dropped(), 0u);
  client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 24)});
  // Taking the queue early would make room and spoil the test, so it waits a fixed time for the
  // reader's thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<WsjtxDatagram> got = o.listener->Take();
  ASSERT_FALSE(got.empty());
  // The contact may go one beyond the limit that holds for the decodes.
  EXPECT_LE(got.size(), WsjtxListener::kQueueLimit + 1);
  // The queue keeps the order of arrival, so the contact, sent last, must be at its end.
  const WsjtxDecoded last = DecodeWsjtx(got.back().bytes);
  ASSERT_TRUE(last.message);
  EXPECT_TRUE(std::holds_alternative<WsjtxLoggedAdif>(last.message->body));
}

TEST(WsjtxListenerTest, APortInUseIsToldNotFatal) {
  WsjtxListener::Opened first = WsjtxListener::Open({"127.0.0.1", 0}, {});
  ASSERT_TRUE(first.listener);
  // A plain address is not shared between listeners, unlike the multicast group above, so the
  // second Open must fail and say why.
  WsjtxListener::Opened second = WsjtxListener::Open({"127.0.0.1", first.listener->Port()}, {});
  EXPECT_FALSE(second.listener);
  EXPECT_NE(second.error.find("in use"), std::string::npos) << second.error;
}

}  // namespace
}  // namespace kelvo
