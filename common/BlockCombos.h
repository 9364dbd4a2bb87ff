#pragma once
// The block-number combo boxes of the download and conversion dialogs, filled from a block
// list. The dialogs hand their combo boxes in through BlockComboBox; a null pointer stands
// for a combo box the dialog does not have.

#include <cstdint>
#include <string>

#include "common/BlockList.h"

namespace pelmora {

class BlockComboBox {
 public:
  virtual ~BlockComboBox() = default;
  virtual int Count() const = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual int CurrentIndex() const = 0;  // -1 when nothing is selected
  virtual void SetCurrentIndex(int index) = 0;
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& text) = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// Selects the first item with that text; a combo box of at most one item is then disabled.
void SelectComboItem(BlockComboBox* combo, const std::string& text);
void SelectComboBlock(BlockComboBox* combo, int16_t number);
// Multi-trigger lists: one item per valid block ("1", "2", ... for block numbers 0, 1, ...),
// the first box keeps its selection, the second and third select the first and last range
// block (which take the first and last record's numbers when undetermined). Other kinds: a
// single disabled item "1".
void FillBlockCombos(SBILIST& list, BlockComboBox* first, BlockComboBox* second,
                     BlockComboBox* third);

// "Conversion Range :" for 0, else "Conversion Range<n + 1> :".
std::string GetConversionRangeLabel(int n);
// "File T0 :" for 0, else "File T0 <n + 1> :".
std::string GetFileT0Label(int n);

}  // namespace pelmora
