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

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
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

// Every third contact has a remark.
void MakeContact(std::int32_t n, QsoRecord& rec, std::string& remark) {
  const long i = n - 1;
  rec.Call = "K" + std::to_string(i % 10) + "ABC" + std::to_string(i % 97);
  rec.Mode = "SSB";
  rec.Freq = "14.200";
  rec.Name = "Joe";
  bench::SpreadDateAndTime(rec, i);
  rec.Qth = "Springfield";
  rec.HisRst = 59;
  rec.MyRst = 57;
  rec.QslFlags = i % 4 == 0 ? kQslReceivedBit : 0;
  rec.State = "IL";
  rec.County = "Sangamon";
  rec.Country = "U.S.A.";
  rec.CqZone = 4;
  rec.ItuZone = 8;
  if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i + 1);
}

struct Logbook {
  BandTable bands;
  ModeTable modes;
  NameLists names;
  LogBookFile log;
  bool Open(const std::string& dir, const std::string& name, long contacts) {
    log.SetLogPath(dir, name + ".KLV");
    return bench::GenerateLogBook(dir, name + ".KLV", static_cast<std::int32_t>(contacts),
                                  MakeContact) &&
           log.OpenLogBook(bands, modes, names);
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
    print::PrintLogRange(
        job,
        print::LogPrint{{book.log, {}}, "W1XYZ", book.log.LogFileName(), book.bands, book.names}, 1,
        book.log.NextRecordNo() - 1);
    job.EndJob();
    pages = job.PagesSent();
  }
  return Seconds(start);
}

int Run(long contacts) {
  bench::BenchDir temp;
  const std::string& dir = temp.Path();
  Logbook small, pdfBook, big;
  if (!small.Open(dir, "SMALL", 2000) || !pdfBook.Open(dir, "PDF", 10000) ||
      !big.Open(dir, "BIG", contacts))
    return bench::CannotRun("print_bench", "cannot write the logbooks in " + dir);

  int pages = 0;
  PrintWholeLog(small, {PrinterTargetKind::PdfFile, dir + "small.pdf"}, pages);
  const long rssSmall = PeakRssKb();
  const double pdfSeconds =
      PrintWholeLog(pdfBook, {PrinterTargetKind::PdfFile, dir + "log.pdf"}, pages);
  const long rssPdf = PeakRssKb();
  std::printf("print_bench: PDF of 10,000 contacts: %d pages, %ld KB\n", pages,
              static_cast<long>(std::filesystem::file_size(dir + "log.pdf") / 1024));
  std::printf("  peak RSS after 2,000 contacts %ld KB, after 10,000 %ld KB\n", rssSmall, rssPdf);
  bench::Report report("print_bench");
  report.Below("PDF of 10,000 contacts", pdfSeconds, 3, "s");
  report.Below("peak RSS growth from 2,000 to 10,000 contacts",
               static_cast<double>(rssPdf - rssSmall) / 1024, 8, "MB");

  const double fileSeconds = PrintWholeLog(big, {PrinterTargetKind::File, dir + "LPT1.PRN"}, pages);
  std::printf("  log of %ld contacts to a file: %d pages, %ld MB; peak RSS %ld KB\n", contacts,
              pages, static_cast<long>(std::filesystem::file_size(dir + "LPT1.PRN") >> 20),
              PeakRssKb());
  report.Below("log of the contacts to a file", fileSeconds, 2, "s");
  return report.Finish();
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  return kelvo::Run(contacts);
}
