#pragma once
// The files a conversion writes for one output name in one folder, found by name: the name
// itself (an AVI file), its stem with an extension (the AVI, the header file) or followed by '_'
// (the frames of a sequence, the information text). A conversion of a recording that came
// damaged keeps them under the output's damaged name, its stem followed by "-damaged".

#include <set>
#include <string>

namespace fcdl {

// The output name without its extension ("run.avi" gives "run").
std::string OutputStem(const std::string& output);
// The names in `folder` that a conversion to `output` writes.
std::set<std::string> ConversionOutputNames(const std::string& folder, const std::string& output);
// The name `name` (one of those names) takes when the conversion came damaged ("run_avi.txt" of
// "run.avi" gives "run-damaged_avi.txt"; `output` itself gives "run-damaged.avi").
std::string DamagedOutputName(const std::string& name, const std::string& output);
// Renames the names a conversion to `output` wrote in `folder`, those in `before` (there before
// it began) left as they are, to their damaged names; the number renamed.
int KeepOutputsAsDamaged(const std::string& folder, const std::string& output, const std::set<std::string>& before);

}  // namespace fcdl
