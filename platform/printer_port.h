// The printer ports: where the pages of a print job go. Each port name
// ("LPT1" .. "LPT3", "COM1" .. "COM3") is mapped to a destination by the
// environment variable of the same name with the prefix "KELVO_":
//   unset or empty  LPTn: the file "LPTn.PRN" in the program directory
//                   (appended); COMn: the serial device /dev/ttyS(n-1)
//   a path          LPTn: appended to that file, or written to that device;
//                   COMn: a serial line, as the terminal opens it
//                   (line_printer_output.h), any other path as on LPTn
//   tcp:, telnet:   COMn: a connection for each job
//   |command        the job's pages piped into the command (/bin/sh -c),
//                   one command run per job
//   pdf:FILE        the job rendered as a PDF document that replaces FILE
//   pdf|command     the PDF piped into the command
// The byte destinations are here; the PDF renderer is a printer output of
// its own (print/pdf/) that writes its document into one of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

// One print job's connection to its destination: opened before the job's
// first page, written page by page, closed when the job ends. Every call
// returns false with the reason (for the operator) in `error`; after a
// failure the job writes nothing more. Destroying an output that was not
// closed ends it as Close would, without reporting.
class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  virtual bool Open(std::string& error) = 0;
  virtual bool Write(std::string_view bytes, std::string& error) = 0;
  virtual bool Close(std::string& error) = 0;
};

// Line: a COM port's serial device or network address.
enum class PrinterTargetKind { File, Line, Pipe, PdfFile, PdfPipe };

struct PrinterTarget {
  PrinterTargetKind kind = PrinterTargetKind::File;
  std::string where;  // the path, the port's address or the command
  // As the operator wrote it: "/dev/usb/lp0", "|lp -d office", "pdf:card.pdf".
  std::string Describe() const;
  bool operator==(const PrinterTarget&) const = default;
};

// The environment variable of a port: "KELVO_" + port name.
std::string PrinterPortVariable(std::string_view portName);

// The destination of a port, given its variable's value (nullptr when it is
// unset). `programDirectory` is empty or ends in "/".
PrinterTarget PrinterPortTarget(std::string_view portName, const char* value,
                                const std::string& programDirectory);
// The same, reading the variable from the environment.
PrinterTarget PrinterPortTargetFromEnvironment(std::string_view portName,
                                               const std::string& programDirectory);

// How long a destination may take nothing of what is printed, and how long
// a command may go on after its job, before the job is stopped: a printer
// off line or a command that hangs must not hold the program for good.
constexpr int kPrinterPatienceMs = 30000;

// Appends to a file, creating it when missing (except under /dev/, where a
// missing device is an error rather than a new file), or writes to a device
// or a pipe, which fails after `patienceMs` without taking a byte.
std::unique_ptr<PrinterOutput> AppendingFileOutput(std::string path,
                                                   int patienceMs = kPrinterPatienceMs);
// Starts `/bin/sh -c command` in a process group of its own with the job's
// bytes on its standard input; its output is discarded and the first line
// of its error output is kept for the message when it fails (exit status
// other than 0, or stops reading). A command that reads nothing for
// `patienceMs`, or has not ended `patienceMs` after its job, is stopped
// with its whole group and the job fails. SIGPIPE is ignored while the
// pipe is open.
std::unique_ptr<PrinterOutput> CommandPipeOutput(std::string command,
                                                 int patienceMs = kPrinterPatienceMs);
// Writes a temporary file beside `path` that replaces it on Close; an
// output destroyed before Close removes the temporary file and leaves the
// old file as it was.
std::unique_ptr<PrinterOutput> ReplacingFileOutput(std::string path);

}  // namespace kelvo
