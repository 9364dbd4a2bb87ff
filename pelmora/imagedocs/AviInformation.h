#pragma once
// The information text of a converted AVI file: the lines the writers put in the AVI's "txts"
// stream and the lines of the information file beside it (run01.avi: run01_avi.txt), merged so
// that each key comes from the source that knows it best.

#include <string>
#include <vector>

namespace pelmora {

// The header line of the file information part.
inline constexpr const char* kFileInformationHeader = "; File Information ------------------------";

struct AviInfoKey {
  std::string key;
  // 0: the AVI's text first, 1: the information file first.
  int preference = 0;
};

// The keys of the merge, in the order their lines are taken (73 keys).
const std::vector<AviInfoKey>& AviInfoKeyTable();

// The index of the header line of a line list. Without one, a header line is inserted before
// the first line that begins with "File Type" and its index answered; -1 when neither exists.
int FindInformationHeader(std::vector<std::string>& lines);

// The merged lines: the AVI's lines up to its header, then for each key the first line that
// begins with it (preferred source first, from its header on), then the AVI's lines from its
// "Video codec : " line on. One source empty gives the other; an AVI text without a header
// gives the information file's lines.
std::vector<std::string> MergeAviInformation(std::vector<std::string> aviLines, std::vector<std::string> fileLines);

}  // namespace pelmora
