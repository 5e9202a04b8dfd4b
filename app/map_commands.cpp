// "Award Map" in the Awards menu and "Activity" in the Summary menu: the
// pictures of the logbook, on the screen and through a pdf: printer port.
#include "app/kelvo_app.h"
#include "maps/activity.h"
#include "maps/award_map.h"
#include "maps/braille_map.h"
#include "maps/coastlines.h"
#include "maps/drawing.h"
#include "maps/kept_places.h"
#include "maps/views/map_screen.h"
#include "platform/notice_lines.h"
#include "print/pdf/paper.h"
#include "print/print_job.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "setup/decimal_text.h"
#include "stats/views/select_dialogs.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo {

namespace {

// Gives 7 March 2024 as "2024-03-07". The remainders limit the length of each number, so the text
// fits the 16 bytes whatever the clock returns. The caller passes the program clock, which
// RunKelvo has shifted by the UTC offset.
std::string Today(const Clock& clock) {
  const DateTime t = clock.Now();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
  return text;
}

}  // namespace

// The award map is built from the country list and the statistics and opens a screen of its own,
// from which it can also be printed. The activity charts are counted from the logbook itself and
// go straight to paper or a file, with a notice of the result.
void KelvoApp::InstallMapHandlers() {
  SetHandler(cmAwardMap, [this] {
    // Checked before anything is asked, so the operator does not choose a mode and a band for a
    // map that cannot be shown.
    if (!GetScreen().ShowsUnicode()) {
      ui::NoticeBox(*this, "Award Map",
                    "The map is drawn with braille~characters: this terminal does not~"
                    "show UTF-8. kelvo-log map draws~it as a PDF or PNG file.~",
                    hcAwardMap);
      return;
    }
    const stats_views::Selection mode =
        stats_views::ModeSelectDialog(*this, "Award Map", state_.names);
    if (!mode.Accepted()) return;
    const stats_views::Selection band =
        stats_views::BandSelectDialog(*this, "Award Map", state_.names);
    if (!band.Accepted()) return;
    // The position is kept in the setup as text and converted here each time, so a changed setup
    // counts from the next map on.
    const maps::GeoPoint home{DecimalValue(state_.setup.switches.Latitude),
                              DecimalValue(state_.setup.switches.Longitude)};
    // The last argument lets the map builder ask for the grid contacts of a band and mode without
    // knowing the logbook or its tables.
    const maps::AwardMap map = maps::BuildAwardMap(
        state_.countries, state_.summary, home, state_.setup.ownCall.OwnCall, band.value,
        mode.value, [this](int b, int m) {
          return maps::KeptGridContacts(state_.log, state_.bands, state_.names, b, m);
        });
    if (map.countries.empty()) {
      ui::NoticeBox(*this, "Award Map", "The country list is empty.~", hcAwardMap);
      return;
    }
    // The screen takes the crude shores (a dot each), paper the low ones.
    const maps::CoastlineResult crude = maps::LoadCoastlines(maps::CrudeCoastFile());
    const maps::BrailleMap braille = maps::DrawBrailleMap(map, crude.coast);
    // Called from the map screen for each picture the operator wants. It refers to the local map,
    // which is sound because RunMapScreen returns before this handler ends. The finer shores are
    // loaded only here, so just looking at the map does not wait for them.
    auto output = [this, &map](maps::PictureFormat format) {
      const maps::CoastlineResult low = maps::LoadCoastlines(maps::LowCoastFile());
      maps::PictureOptions options;
      options.format = format;
      options.paper = print::DefaultPaper();
      options.date = Today(state_.clock);
      // A PNG goes to a fixed name in the program directory; other formats go through the printer
      // port.
      if (format == maps::PictureFormat::Png) {
        const std::string path = state_.programDirectory + "AWARDMAP.PNG";
        const std::string error =
            maps::DrawAwardMapFile(map, low.coast, state_.names, options, path);
        // An empty error means success. The returned text is what the operator is told, either
        // "Written to " with the path, or the path, a colon and the error.
        return error.empty() ? "Written to " + path : path + ": " + error;
      }
      const print::PrinterPort port =
          print::SetupPrinterPort(state_.setup.printer, state_.programDirectory);
      return maps::DrawToPrinter(port.target,
                                 [&](const maps::PictureSink& sink) {
                                   return maps::DrawAwardMap(map, low.coast, state_.names, options,
                                                             sink);
                                 })
          .text;
    };
    // Failed shores do not stop the map: the reason is passed along as a note beginning " No
    // shores: ". The result is true when the program has to end, not just the map.
    const bool closing =
        maps_views::RunMapScreen({GetScreen(), input_, map, braille, state_.summary, state_.names,
                                  state_.setup.switches.DistanceUnit, output,
                                  crude.error.empty() ? "" : " No shores: " + crude.error});
    // The map screen draws on the whole screen itself, so the desktop must be painted again
    // afterwards.
    Invalidate();
    Refresh();
    if (closing) PutEvent(tui::Event::MakeCommand(tui::cmQuit));
  });
  SetHandler(cmActivityCharts, [this] {
    // Declared outside the block so that the figures outlast the wait window, which closes at the
    // brace.
    maps::ActivityFigures figures;
    {
      ui::WaitWindowSlot wait(*this);
      ui::WaitWindowGuard shown(wait, "\n\n I Am Counting.  Please Wait...\n");
      figures = maps::CountActivity(state_.log, state_.bands, state_.names);
    }
    maps::PictureOptions options;
    options.paper = print::DefaultPaper();
    options.date = Today(state_.clock);
    const print::PrinterPort port =
        print::SetupPrinterPort(state_.setup.printer, state_.programDirectory);
    // Holds options by reference and is used only for a pdf port, with the format left at its
    // default.
    auto draw = [&](const maps::PictureSink& sink) {
      return maps::DrawActivityCharts(figures, state_.setup.ownCall.OwnCall, state_.names, options,
                                      sink);
    };
    std::string text;
    // Only the two pdf kinds of port can take the drawing. With any other printer the charts
    // become ACTIVITY.PNG in the program directory, and the notice says where they went.
    if (port.target.kind == PrinterTargetKind::PdfFile ||
        port.target.kind == PrinterTargetKind::PdfPipe) {
      text = maps::DrawToPrinter(port.target, draw).text;
    } else {
      options.format = maps::PictureFormat::Png;
      const std::string path = state_.programDirectory + "ACTIVITY.PNG";
      const std::string error = maps::DrawActivityChartsFile(figures, state_.setup.ownCall.OwnCall,
                                                             state_.names, options, path);
      text = error.empty() ? "Written to " + path : path + ": " + error;
    }
    ui::NoticeBox(*this, "Activity", NoticeLines(text), hcActivityCharts);
  });
}

}  // namespace kelvo
