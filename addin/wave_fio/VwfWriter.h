#pragma once
// Writing VWF files: a new file from the host's wave set (all held samples, or those of a time
// range), keeping the property text of a file it replaces; and the property text of an open
// file written back at its close. Both build the new file under a temporary name beside the
// target and put it in place only when everything, property text included, was written; a
// failed write leaves the old file byte for byte.

#include <optional>
#include <string>

#include "addin/common/WaveFileTable.h"
#include "addin/wave_fio/Properties.h"

namespace fiowvwf {

struct TimeRange {
  double t0 = 0.0;
  double t1 = 0.0;
};

// 1 when the file was written with exactly the expected bytes, else 0 (the old file untouched).
// Refused: an empty path, a set without blocks or with a null block, a block whose size field
// does not cover its samples, a range that misses a block, a file over 4 GiB (its property
// offset would not fit), an existing file that cannot be read.
int WriteWaveSet(const std::string& path, const addin::WaveWriteRequest* set,
                 const std::optional<TimeRange>& range);

// Writes the sections (sorted) as the file's property text: behind the data when the file is
// older than 1.10 or names no text yet (its header then gets version 1.10 and the offset),
// otherwise in place of the old text. An empty list writes nothing and gives 1.
int WriteSections(const std::string& path, const PropertyList& sections);

}  // namespace fiowvwf
