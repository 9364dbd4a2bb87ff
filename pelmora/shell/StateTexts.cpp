#include "pelmora/shell/StateTexts.h"

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
std::vector<std::string>& SaveList() {
  static std::vector<std::string> list;
  return list;
}
std::vector<std::string>& ConvList() {
  static std::vector<std::string> list;
  return list;
}
void Fill(std::vector<std::string>& list, std::initializer_list<int> ids) {
  list.clear();
  for (int id : ids) list.push_back(LoadString(id));
}
}  // namespace

void FillSaveStateTexts() { Fill(SaveList(), {631, 632, 633, 634, 1000}); }
const std::vector<std::string>& SaveStateTexts() { return SaveList(); }
void FillConvStateTexts() { Fill(ConvList(), {578, 579, 580, 581, 603, 679}); }
const std::vector<std::string>& ConvStateTexts() { return ConvList(); }

}  // namespace pelmora
