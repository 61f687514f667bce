#pragma once
// The container of an ".xls" file (a compound file: a header, an allocation table of fixed-size
// sectors and a directory of named streams) checked before FreeXL walks it. FreeXL takes each
// directory entry's name length from the file and converts that many bytes, up to 64 KiB past the
// 64-byte name field and the sector it read, and it takes a directory that starts on a free sector
// from the start of the file (the header). So the chain to the directory and every entry's name
// length are checked here first; a chain that loops or leaves the file is refused too.
#include <istream>

namespace kav::editors::celltable {

enum class CompoundDirectory {
    NotCompound,  // no compound-file header: not an ".xls" at all
    Damaged,      // a chain leaves the file, loops or ends on a free sector, or a name overruns its field
    Sound,
};

// Reads the header, the allocation-table entries of the directory chain and the directory sectors;
// the stream's position is left anywhere.
CompoundDirectory CheckCompoundDirectory(std::istream& file);

}  // namespace kav::editors::celltable
