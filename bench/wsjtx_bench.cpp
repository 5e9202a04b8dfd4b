// WSJT-X over loopback UDP, as the program takes it:
//  - contacts: a client logs 10,000 contacts at 100 a second (a QSO Logged
//    and its Logged ADIF each, as WSJT-X sends them); each is timed from
//    its first datagram to the contact stored with its sync and counted,
//    on a logbook on disk with the shipped country list. The floor is the
//    same store and count of the same contact without the network and the
//    decoding, measured in the same run.
//  - decodes: keys in the record edit dialog while a client sends 5,000
//    CQ decodes a second, each classified and listed as a spot; the floor
//    is the same keys without the flood.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "entry/views/qso_edit_dialog.h"
#include "lists/views/dialog_country_chooser.h"
#include "summary/summary_update.h"
#include "tests/support/wsjtx_client.h"
#include "tui/testing/test_session.h"
#include "wsjtx/wsjtx_session.h"

using namespace kelvo;
using Timer = std::chrono::steady_clock;

namespace {

constexpr int kContacts = 10'000;
constexpr int kContactsPerSecond = 100;
constexpr int kDecodesPerSecond = 5'000;
// Every round gives six timed keys, five letters and a Tab, so a run yields 1,800 samples; main
// checks that number.
constexpr int kKeyRounds = 300;

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The vector comes by value, so sorting leaves the caller's samples in the order they were
// measured. The index is rounded down: 1,000 samples at p = 99 give element 990. p must stay below
// 100, as 100 would index one past the end.
double Percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<std::size_t>(p) / 100];
}

// Milliseconds of the steady clock, which has no fixed calendar origin: only differences between
// two results mean anything.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Timer::now().time_since_epoch())
      .count();
}

// A call of its own for contact i: K1 and three letters (17,576 of them).
std::string CallOf(int i) {
  // The number is written in base 26, the last letter changing fastest: 677 gives B, A, B and so
  // K1BAB. Contacts() turns the letters back into the number, so both must change together. Calls
  // repeat from 17,576 on, which kContacts must not exceed.
  std::string call = "K1";
  call += static_cast<char>('A' + i / 676 % 26);
  call += static_cast<char>('A' + i / 26 % 26);
  call += static_cast<char>('A' + i % 26);
  return call;
}

WsjtxQsoLogged QsoOf(int i) {
  WsjtxQsoLogged q;
  // One contact a minute, 1,440 a day: contact 1,500 falls on day 2 at 01:00. The day wraps after
  // 28, so the date is valid for any i from 0 up.
  const int minute = i % (24 * 60);
  q.timeOn = FromCivil({2027, 1, 1 + i / (24 * 60) % 28, minute / 60, minute % 60, 0});
  q.timeOff = q.timeOn;
  q.dxCall = CallOf(i);
  q.txHz = 14'075'500;
  q.mode = "FT8";
  q.reportSent = "-10";
  q.reportReceived = "-12";
  return q;
}

struct Logbook {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  LogSummary summary;
  CountryList countries;
  DxccNumbers dxcc;
  // Must succeed before the logbook is used. A country list of 100 entries or fewer fails here and
  // the logbook is not even opened, so no run is timed against a missing or cut list.
  bool Open(const std::string& dir, const std::string& name) {
    RecordingNotifier quiet;
    countries = LoadCountryList(KELVO_DATA_OUT "/", quiet);
    log.SetLogPath(dir, name);
    return countries.Countries().size() > 100 && log.OpenLogBook(bands, modes, lists);
  }
  WsjtxLogContext Context() { return {log, summary, countries, bands, modes, lists, dxcc, {}}; }
};

// The floor: each contact stored and counted straight from its ADIF text.
std::vector<double> StoreFloor(const std::string& dir) {
  Logbook book;
  std::vector<double> ms;
  if (!book.Open(dir, "FLOOR.KLV")) return ms;
  WsjtxLogger logger(book.Context());
  for (int i = 0; i < 1000; ++i) {
    // The ADIF text is built before the clock starts, so that the floor holds the logger's work
    // alone.
    const WsjtxContact c{"WSJT-X", QsoLoggedAdif(QsoOf(i))};
    const auto t0 = Timer::now();
    // One failed store throws all samples away; main then finds a size other than 1,000 and
    // reports the failure.
    if (!logger.Log(c).stored) return {};
    ms.push_back(Ms(Timer::now() - t0));
  }
  book.log.CloseLogBook();
  return ms;
}

struct ContactRun {
  std::vector<double> ms;  // first datagram to stored and counted
  int stored = 0;
  bool complete = false;
};

ContactRun Contacts(const std::string& dir) {
  ContactRun run;
  Logbook book;
  if (!book.Open(dir, "WSJTX.KLV")) return run;
  // Non-blocking, so that the read after a poll that timed out returns at once. Several wakes add
  // up in the counter and one read clears them all.
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Port 0 lets the system choose a free port, which the client asks the listener for.
  WsjtxListener::Opened opened = WsjtxListener::Open({"127.0.0.1", 0}, [wake] {
    const std::uint64_t one = 1;
    if (write(wake, &one, sizeof one) < 0) {
    }
  });
  if (!opened.listener) return run;
  SpotList spots;
  WsjtxSession session(book.Context(), spots, [] { return std::int64_t{0}; }, {});
  // Sized before the client starts, so the vector never reallocates while both threads use it.
  std::vector<Timer::time_point> sent(kContacts);
  std::atomic<int> sentCount{0};
  std::thread client([&] {
    test::WsjtxClient c(opened.listener->Port());
    const auto start = Timer::now();
    for (int i = 0; i < kContacts; ++i) {
      // Each contact is due at a time counted from the start, not from the one before, so a late
      // send does not delay those after it: contact 250 is due at 2.5 s. The product is 64-bit
      // because it passes the range of an int at i = 2,148.
      std::this_thread::sleep_until(
          start + std::chrono::microseconds(1'000'000LL * i / kContactsPerSecond));
      const WsjtxQsoLogged q = QsoOf(i);
      sent[static_cast<std::size_t>(i)] = Timer::now();
      // Stored after the time stamp is written: a reader that sees a count above i also sees
      // sent[i] complete.
      sentCount.store(i + 1);
      c.Send(q);
      c.Send(WsjtxLoggedAdif{QsoLoggedAdif(q)});
    }
  });
  // 130 seconds: the 100 of the sending and 30 to spare, so a lost datagram ends the run as
  // incomplete instead of hanging it.
  const auto deadline = Timer::now() + std::chrono::seconds(kContacts / kContactsPerSecond + 30);
  while (run.stored < kContacts && Timer::now() < deadline) {
    pollfd p{wake, POLLIN, 0};
    // Waits at most 100 ms, so that the deadline is checked and the session polled even when
    // nothing arrives.
    poll(&p, 1, 100);
    std::uint64_t n = 0;
    // The counter is cleared before the datagrams are taken. A wake that comes during or after
    // Take then stays set and ends the next poll at once; cleared afterwards, it would be lost and
    // its datagram could wait the full 100 ms.
    if (read(wake, &n, sizeof n) < 0) {
    }
    for (const WsjtxDatagram& d : opened.listener->Take()) session.Take(d, NowMs());
    for (const LoggedContact& c : session.Poll(NowMs())) {
      const auto done = Timer::now();
      if (!c.stored) continue;
      // K1 + three letters back to the contact's number.
      const int i = (c.call[2] - 'A') * 676 + (c.call[3] - 'A') * 26 + (c.call[4] - 'A');
      // Only a contact already sent has a time stamp to measure from; any other number is left out
      // of both the samples and the count.
      if (i < 0 || i >= sentCount.load()) continue;
      run.ms.push_back(Ms(done - sent[static_cast<std::size_t>(i)]));
      ++run.stored;
    }
  }
  // The client uses the listener and the time stamps by reference, so it must end before they do.
  client.join();
  // The stores reported are held against the logbook's own numbering, where 10,000 contacts make
  // the next number 10,001.
  run.complete = run.stored == kContacts && book.log.NextRecordNo() == kContacts + 1;
  book.log.CloseLogBook();
  close(wake);
  return run;
}

// The application with the session fed at every idle moment.
class WsjtxApp : public tui::Application {
 public:
  WsjtxApp(Screen& screen, EventSource& input, const Clock& clock, WsjtxListener* listener,
           WsjtxSession* session)
      : Application(screen, input, clock), listener_(listener), session_(session) {}
  // Taking and classifying run in the application's own loop, so time spent here is time a key may
  // have to wait. That is the cost the flood run shows. Without a listener this is the plain
  // application.
  void Idle() override {
    Application::Idle();
    if (!listener_) return;
    for (const WsjtxDatagram& d : listener_->Take()) {
      session_->Take(d, NowMs());
      ++taken;
    }
    session_->Poll(NowMs());
  }
  std::uint64_t taken = 0;

 private:
  // Neither is owned; both must outlive the application.
  WsjtxListener* listener_;
  WsjtxSession* session_;
};

struct KeyRun {
  std::vector<double> ms;
  std::uint64_t sent = 0, taken = 0, dropped = 0, refused = 0;
  double seconds = 0;
};

// Both runs have the same listener, session and dialog and differ only in the client thread, so
// the difference between their key times comes from the decodes.
KeyRun Keys(const std::string& dir, bool flood) {
  KeyRun run;
  Logbook book;
  if (!book.Open(dir, flood ? "FLOOD.KLV" : "QUIET.KLV")) return run;
  // No wake function is needed here, as the application asks the listener at every idle moment.
  WsjtxListener::Opened opened = WsjtxListener::Open({"127.0.0.1", 0}, {});
  if (!opened.listener) return run;
  SpotList spots;
  WsjtxSession session(
      book.Context(), spots, [] { return std::int64_t{0}; },
      [&](std::string_view bytes, const WsjtxPeer& to) { opened.listener->Send(bytes, to); });
  SetupData setup;
  GreatCircleData greatCircle;
  CheckState checks;
  CountryLookupState lookup;
  EntryFlags flags;
  WsjtxApp* app = nullptr;
  test::TestSession s;
  s.Start([&] {
    WsjtxApp a(s.Screen(), s.Input(), s.Clock(), opened.listener.get(), &session);
    // The application lives on the stack of this function and is gone once the editor returns, so
    // the pointer may be used only while the dialog is open.
    app = &a;
    lists_views::CountryDialogContext dialogs{a, book.countries, dir};
    lists_views::DialogCountryChooser chooser(dialogs);
    EntryContext ctx{a,           book.log,   book.summary, book.countries, chooser,
                     book.bands,  book.lists, setup,        s.Clock(),      {},
                     greatCircle, checks,     lookup,       flags,          nullptr};
    OpenQsoEditor(ctx, book.log.NextRecordNo());
  });
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> sent{0};
  std::thread client;
  if (flood)
    client = std::thread([&] {
      // The status goes first because a decode carries only its offset from the dial frequency.
      test::WsjtxClient c(opened.listener->Port());
      WsjtxStatus status;
      status.dialHz = 14'074'000;
      status.mode = "FT8";
      c.Send(status);
      const auto start = Timer::now();
      WsjtxDecode d;
      d.mode = "~";
      for (std::uint64_t i = 0; !stop.load(); ++i) {
        std::this_thread::sleep_until(
            start +
            std::chrono::microseconds(1'000'000LL * static_cast<long long>(i) / kDecodesPerSecond));
        // Callers of many countries: a prefix of the list and a number.
        static const char* const kPrefixes[] = {"JA", "DL", "G",  "F",  "I",  "EA", "VK", "ZS",
                                                "PY", "LU", "UA", "SM", "OH", "K",  "VE", "ZL"};
        // The prefix, the digit and the last two letters change at different rates, which keeps
        // the calls varied: i = 500 gives "CQ I0AFB".
        d.message = std::string("CQ ") + kPrefixes[i % 16] + std::to_string(i % 10) + "A" +
                    static_cast<char>('A' + i / 16 % 26) + static_cast<char>('A' + i / 416 % 26);
        d.deltaHz = static_cast<std::uint32_t>(200 + i % 2800);
        c.Send(d);
        sent.store(i + 1);
      }
    });
  const auto start = Timer::now();
  for (int round = 0; round < kKeyRounds; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the operator between keys
    s.Press(KeyInput{KeyCode::Char, 'c', kModAlt});
    // The two calls alternate, so each round types a call other than the one before.
    for (char c : std::string(round % 2 ? "K1ABC" : "W1AAB")) {
      const auto t0 = Timer::now();
      s.Press(CharKey(static_cast<std::uint8_t>(c)));
      run.ms.push_back(Ms(Timer::now() - t0));
    }
    const auto t0 = Timer::now();
    s.Press(KeyCode::Tab);
    run.ms.push_back(Ms(Timer::now() - t0));
  }
  run.seconds = std::chrono::duration<double>(Timer::now() - start).count();
  stop.store(true);
  if (client.joinable()) client.join();
  // Gives the last datagrams time to arrive before the counts are read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  s.Tick();
  run.sent = sent.load();
  // Read before Esc closes the dialog, while the application still exists.
  run.taken = app ? app->taken : 0;
  run.dropped = opened.listener->Dropped();
  run.refused = session.Counts().refused;
  s.Press(KeyCode::Esc);
  s.Finish();
  book.log.CloseLogBook();
  return run;
}

}  // namespace

int main() {
  std::printf("wsjtx_bench: WSJT-X contacts stored and decodes classified, over loopback UDP\n");
  bench::Report report("wsjtx_bench");
  bench::BenchDir dir;

  // Each run opens a logbook of its own name in this directory, so none starts with the contacts
  // of another.
  const std::vector<double> floor = StoreFloor(dir.Path());
  report.Require("the floor's contacts were stored", floor.size() == 1000);
  const double floorMedian = bench::Median(floor);
  report.Figure("floor: contact stored and counted, median", floorMedian, "ms");
  report.Figure("floor: contact stored and counted, p99", Percentile(floor, 99), "ms");
  std::printf("  (%d contacts at %d a second: %d s)\n", kContacts, kContactsPerSecond,
              kContacts / kContactsPerSecond);
  const ContactRun contacts = Contacts(dir.Path());
  report.Require("every contact stored once", contacts.complete);
  const double median = bench::Median(contacts.ms);
  // Told on row 24 well within a second of "Log QSO"; what the network,
  // the two messages and their decoding add to the store stays small.
  report.Below("datagram to contact stored, median", median, 5, "ms");
  report.Below("datagram to contact stored, p99", Percentile(contacts.ms, 99), 100, "ms");
  // A floor of zero gives a ratio far above the limit, so it fails instead of dividing by zero.
  report.Below("median / floor (x)", floorMedian > 0 ? median / floorMedian : 1e9, 10, "x");

  const KeyRun quiet = Keys(dir.Path(), false);
  const KeyRun flood = Keys(dir.Path(), true);
  report.Require("every key timed",
                 quiet.ms.size() == kKeyRounds * 6u && flood.ms.size() == kKeyRounds * 6u);
  const double rate = flood.seconds > 0 ? static_cast<double>(flood.sent) / flood.seconds : 0;
  // At least 4,500 a second must really have gone out, or the key times would belong to a lighter
  // load.
  report.Above("decodes sent per second", rate, 0.9 * kDecodesPerSecond, "/s");
  // The application also counts the client's opening status datagram, so taken can be one more
  // than the decodes sent.
  report.Require("every decode taken (none dropped or refused)",
                 flood.taken >= flood.sent && flood.dropped == 0 && flood.refused == 0);
  report.Figure("decodes taken", static_cast<double>(flood.taken), "");
  const double quietMedian = bench::Median(quiet.ms);
  const double floodMedian = bench::Median(flood.ms);
  report.Figure("floor: key without decodes, median", quietMedian, "ms");
  report.Below("key with 5,000 decodes/s, median", floodMedian, 5, "ms");
  report.Figure("key with 5,000 decodes/s, p99", Percentile(flood.ms, 99), "ms");
  report.Below("key median / floor (x)", quietMedian > 0 ? floodMedian / quietMedian : 1e9, 3, "x");
  return report.Finish();
}
