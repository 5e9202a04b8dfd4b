// How many threads a whole-logbook operation (a rebuild of the
// statistics, the check of a logbook) splits its work over.
#pragma once

namespace kelvo {

// The machine's cores, at most 8; KELVO_THREADS (a number from 1) sets it
// instead, at most 8 as well: KELVO_THREADS=1 runs every such operation on
// the calling thread alone.
unsigned WorkerCount();

}  // namespace kelvo
