// Printing the whole log: 1,000,000 contacts to a file destination (about
// 16,700 pages of 66 lines), and the log of 10,000 contacts as a PDF
// (about 170 pages), after one of 2,000 to show that the PDF's memory does
// not grow with its pages.
//   print_bench [contacts]
// Targets: the file print < 2 s; the PDF of 10,000 contacts < 3 s, its
// peak RSS no higher than that of the 2,000-contact PDF (+ 8 MB).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "logbook/logbook_file.h"
#include "print/log_print.h"

namespace kelvo {
namespace {

class SilentNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string& title, const std::string& text, std::uint16_t) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return kNoticeOk;
  }
};

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Contacts written straight after the header; every third has a remark.
bool GenerateLogbook(const std::string& dir, const std::string& name, long contacts) {
  FILE* klv = std::fopen((dir + name + ".KLV").c_str(), "ab");
  FILE* mem = std::fopen((dir + name + ".MEM").c_str(), "ab");
  if (klv == nullptr || mem == nullptr) return false;
  std::vector<std::uint8_t> remark(kMemoRecordSize, 0);
  std::int32_t nextMemo = 0;
  for (long i = 0; i < contacts; ++i) {
    QsoRecord rec;
    rec.Call = "K" + std::to_string(i % 10) + "ABC" + std::to_string(i % 97);
    rec.Mode = "SSB";
    rec.Freq = "14.200";
    rec.Name = "Joe";
    rec.Hour = static_cast<std::uint8_t>(i % 24);
    rec.Minute = static_cast<std::uint8_t>(i % 60);
    rec.Month = static_cast<std::uint8_t>(i % 12 + 1);
    rec.Day = static_cast<std::uint8_t>(i % 28 + 1);
    rec.Year = 94;
    rec.Qth = "Springfield";
    rec.HisRst = 59;
    rec.MyRst = 57;
    rec.QslFlags = i % 4 == 0 ? kQslReceivedBit : 0;
    rec.State = "IL";
    rec.County = "Sangamon";
    rec.Country = "U.S.A.";
    rec.CqZone = 4;
    rec.ItuZone = 8;
    rec.MemoRef = kNoRemark;
    if (i % 3 == 0) {
      PutShortStr(remark, 0, kRemarkWidth, "Remark of contact " + std::to_string(i + 1));
      std::fwrite(remark.data(), 1, remark.size(), mem);
      rec.MemoRef = nextMemo++;
    }
    const QsoBytes bytes = EncodeQsoRecord(rec);
    std::fwrite(bytes.data(), 1, bytes.size(), klv);
  }
  const bool ok = std::fclose(klv) == 0;
  return std::fclose(mem) == 0 && ok;
}

struct Logbook {
  BandTable bands;
  ModeTable modes;
  NameLists names;
  LogBookFile log;
  bool Open(const std::string& dir, const std::string& name, long contacts) {
    log.SetLogPath(dir, name + ".KLV");
    if (!log.OpenLogBook(bands, modes, names)) return false;
    log.CloseLogBook();
    return GenerateLogbook(dir, name, contacts) && log.OpenLogBook(bands, modes, names);
  }
};

// Prints the whole log; returns the seconds it took.
double PrintWholeLog(Logbook& book, const PrinterTarget& target, int& pages) {
  SilentNotifier notifier;
  PrinterSetup printer;
  printer.PaperFeed = 0;
  printer.PrintWidth = 1;
  const auto start = std::chrono::steady_clock::now();
  {
    print::PrintJob job(printer, {"LPT1", target}, notifier);
    print::PrintLogRange(job,
                         print::LogPrint{{book.log, {}}, "W1XYZ", book.log.LogFileName(),
                                         book.bands, book.names},
                         1, book.log.NextRecordNo() - 1);
    job.EndJob();
    pages = job.PagesSent();
  }
  return Seconds(start);
}

int Run(long contacts) {
  char tmpl[] = "/tmp/kelvo-print-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  const std::string dir = std::string(tmpl) + "/";
  int status = 0;

  Logbook small, pdfBook, big;
  if (!small.Open(dir, "SMALL", 2000) || !pdfBook.Open(dir, "PDF", 10000) ||
      !big.Open(dir, "BIG", contacts))
    return 2;

  int pages = 0;
  PrintWholeLog(small, {PrinterTargetKind::PdfFile, dir + "small.pdf"}, pages);
  const long rssSmall = PeakRssKb();
  const double pdfSeconds = PrintWholeLog(pdfBook, {PrinterTargetKind::PdfFile, dir + "log.pdf"}, pages);
  const long rssPdf = PeakRssKb();
  std::printf("PDF of 10,000 contacts: %d pages in %.2f s (target < 3 s), %ld KB\n", pages,
              pdfSeconds, static_cast<long>(std::filesystem::file_size(dir + "log.pdf") / 1024));
  std::printf("  peak RSS after 2,000 contacts %ld KB, after 10,000 %ld KB (target: +8 MB at most)\n",
              rssSmall, rssPdf);
  if (pdfSeconds >= 3 || rssPdf - rssSmall > 8 * 1024) status = 1;

  const double fileSeconds = PrintWholeLog(big, {PrinterTargetKind::File, dir + "LPT1.PRN"}, pages);
  std::printf("Log of %ld contacts to a file: %d pages, %ld MB in %.2f s (target < 2 s)\n", contacts,
              pages, static_cast<long>(std::filesystem::file_size(dir + "LPT1.PRN") >> 20),
              fileSeconds);
  std::printf("  peak RSS %ld KB\n", PeakRssKb());
  if (fileSeconds >= 2) status = 1;

  std::filesystem::remove_all(dir);
  return status;
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  return kelvo::Run(contacts);
}
