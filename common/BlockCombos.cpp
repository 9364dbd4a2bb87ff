#include "common/BlockCombos.h"

#include "common/src/TextScan.h"

namespace pelmora {

void SelectComboItem(BlockComboBox* combo, const std::string& text) {
  if (!combo) return;
  for (int i = 0; i < combo->Count(); ++i) {
    if (combo->ItemText(i) == text) {
      combo->SetCurrentIndex(i);
      break;
    }
  }
  if (combo->Count() <= 1) combo->SetEnabled(false);
}

void SelectComboBlock(BlockComboBox* combo, int16_t number) {
  SelectComboItem(combo, detail::Printf("%d", number));
}

void FillBlockCombos(SBILIST& list, BlockComboBox* first, BlockComboBox* second,
                     BlockComboBox* third) {
  if (!list.HasBlocks()) return;
  BlockComboBox* const boxes[] = {first, second, third};
  if (list.kind != SBILIST::kMultiTrigger) {
    for (BlockComboBox* box : boxes) {
      if (!box) continue;
      box->Clear();
      box->AddItem("1");
      box->SetCurrentIndex(0);
      box->SetEnabled(false);
    }
    return;
  }
  std::string remembered = "1";
  if (first && first->CurrentIndex() >= 0) remembered = first->ItemText(first->CurrentIndex());
  for (BlockComboBox* box : boxes)
    if (box) box->Clear();
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    const std::string label = detail::Printf("%d", b.blockNo + 1);
    for (BlockComboBox* box : boxes)
      if (box) box->AddItem(label);
  }
  SelectComboItem(first, remembered);
  if (list.firstRangeBlock < 0) list.firstRangeBlock = list.blocks.front().blockNo;
  if (list.lastRangeBlock < 0) list.lastRangeBlock = list.blocks.back().blockNo;
  SelectComboBlock(second, static_cast<int16_t>(list.firstRangeBlock + 1));
  SelectComboBlock(third, static_cast<int16_t>(list.lastRangeBlock + 1));
}

std::string GetConversionRangeLabel(int n) {
  return n == 0 ? std::string("Conversion Range :") : detail::Printf("Conversion Range%d :", n + 1);
}

std::string GetFileT0Label(int n) {
  return n == 0 ? std::string("File T0 :") : detail::Printf("File T0 %d :", n + 1);
}

}  // namespace pelmora
