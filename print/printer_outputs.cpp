/*
 * Picks the output for a print destination: line, pipe and file targets take the bytes directly,
 * while both PDF kinds hand a file or pipe output to the renderer, which then owns it.
 */
#include "print/printer_outputs.h"

#include "platform/line_printer_output.h"
#include "print/pdf/pdf_printer.h"

namespace kelvo::print {

std::unique_ptr<PrinterOutput> MakePrinterOutput(const PrinterTarget& target, int linesPerPage,
                                                 bool wide) {
  const PdfPageLayout layout{linesPerPage, wide, DefaultPaper()};
  switch (target.kind) {
    case PrinterTargetKind::Line:
      return LinePrinterOutput(target.where);
    case PrinterTargetKind::Pipe:
      return CommandPipeOutput(target.where);
    case PrinterTargetKind::PdfFile:
      return PdfPrinterOutput(layout, ReplacingFileOutput(target.where));
    case PrinterTargetKind::PdfPipe:
      return PdfPrinterOutput(layout, CommandPipeOutput(target.where));
    case PrinterTargetKind::File:
      break;
  }
  // Reached by File, and by a kind value that matches no case.
  return AppendingFileOutput(target.where);
}

}  // namespace kelvo::print
