// A printer that renders what the program prints as a PDF document: the
// same bytes a text printer receives (lines ending in CR LF, code page 437
// characters, the printer control sequences) become pages of monospaced
// text. One PDF page per printed page of `linesPerPage` lines at six lines
// to the inch, 8 inches wide: 80 columns at ten characters to the inch, or
// 132 columns narrowed to fit when the printer is set to 132. The printed
// page is placed on a sheet of the chosen paper, centred inside what a
// printer can ink and made smaller where it would not fit there.
// Bold, double width, double height, condensed (about 17 to the inch) and
// the two typefaces (Roman a serif, Sans a sans-serif face) are drawn as a
// dot-matrix printer would print them; line-drawing characters always come
// from the sans face, so that rules and frames join.
#pragma once

#include <memory>

#include "platform/printer_port.h"
#include "print/pdf/paper.h"

namespace kelvo::print {

struct PdfPageLayout {
  int linesPerPage = 66;
  bool wide = false;  // 132 columns
  PaperSize paper = kLetterPaper;
};

// The document is written into `document` page by page as the job goes on
// (nothing but the page being drawn is held in memory) and finished on
// Close. A document output that fails fails the job.
std::unique_ptr<PrinterOutput> PdfPrinterOutput(const PdfPageLayout& layout,
                                                std::unique_ptr<PrinterOutput> document);

}  // namespace kelvo::print
