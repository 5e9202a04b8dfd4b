// The name of an SQLite file system that passes every change of a file
// (write, truncation, sync, removal, creation) through FileStep first, as
// the program's own file layer does, so that the crash tests kill SQLite
// at each of its steps too. It is the system's own file system otherwise.
#pragma once

namespace kelvo {

// Registers the file system on first use; the name for sqlite3_open_v2.
const char* StepCountingVfs();

}  // namespace kelvo
