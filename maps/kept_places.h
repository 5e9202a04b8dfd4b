// The contacts placed by the grid square their kept fields hold (an
// imported record's GRIDSQUARE, kept beside the logbook by extras/): the
// award map draws each at its square instead of only its country's centre.
#pragma once

#include <vector>

#include "logbook/logbook_file.h"
#include "maps/award_map.h"
#include "setup/band_mode_tables.h"

namespace kelvo::maps {

// Every contact not marked deleted whose kept fields hold a GRIDSQUARE
// that is a locator (its first six, or four, characters), on a band and in
// a mode of the selection, at the centre of its square. None when the
// logbook has no store of kept fields or it cannot be read.
std::vector<PlacedContact> KeptGridContacts(const LogBookFile& log, const BandTable& bands,
                                            const NameLists& names, int band, int mode);

}  // namespace kelvo::maps
