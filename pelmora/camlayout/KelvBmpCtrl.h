#pragma once
// The camera layout bitmap: one 644 × 484 preview composed from the images of a camera's chips
// (sensor channels or heads). The bitmap is divided into a grid of cells, each selected chip
// gets a cell, and every arriving chip image is drawn into its cell, scaled to fit, with a
// caption. KelvBmpCtrlVer124 is the variant for cameras of version 1.24 and later.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pelmora/camlayout/ChipSelection.h"
#include "common/CameraTable.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

class KelvBmpCtrl {
 public:
  KelvBmpCtrl();
  virtual ~KelvBmpCtrl();
  KelvBmpCtrl(const KelvBmpCtrl&) = delete;
  KelvBmpCtrl& operator=(const KelvBmpCtrl&) = delete;

  // Rebuilds the grid (with `merge`, the top-left 2 × 2 cells of a 3 × 3 grid become one), the
  // background and frames of the bitmap and the chips' cells. True unless the bitmap cannot be
  // made.
  virtual bool Relayout(bool merge);
  // Chooses the grid for a new selection and lays out again; an unchanged selection does nothing
  // and answers true; without head entries false.
  virtual bool SetSelection(const CChpSelParam& selection);

  // Fills the bitmap with the background and frames every cell (into `dc` when given).
  void DrawGrid(platform::gdi::DC* dc);
  // Draws a chip's image (or "no image" text) into its cell with a caption.
  void DrawChip(int16_t chip, const platform::gdi::Bitmap* image, const std::string& caption, bool clear);

  platform::gdi::Bitmap* GetBitmap() const { return bitmap_.get(); }
  const std::vector<platform::gdi::RECT>& Cells() const { return cells_; }
  const std::map<int16_t, platform::gdi::RECT>& ChipCells() const { return chipCells_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int IndexOffset() const { return indexOffset_; }
  int DrawingCursor() const { return cursor_; }

  platform::gdi::COLORREF backgroundColour = 0x00C0C0C0;
  platform::gdi::COLORREF frameColour = 0x00000000;
  platform::gdi::LOGFONT captionFont;
  CTormavexJdTbl heads;

 protected:
  // What the heads say: some head of kind 4 (count and the camera number of the last one),
  // some other head of kind 2.
  struct HeadScan {
    bool b1s4 = false;
    int count = 0;
    int lastChip = 0;
    bool p1v1 = false;
  };
  HeadScan ScanHeads() const;
  // The grid when the selection has more than one chip and not four.
  virtual void ChooseGrid(const CChpSelParam& selection, const HeadScan& scan);
  // The cells of chips 5 and more with only kind-2 heads.
  virtual void AssignP1V1Cells(const CChpSelParam& selection);
  void SetGrid(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }
  void AssignCell(int16_t chip, int cell);

  CChpSelParam selection_;
  int indexOffset_ = 0;
  int rows_ = 2;
  int columns_ = 2;
  platform::gdi::BitmapPtr bitmap_;
  std::vector<platform::gdi::RECT> cells_;
  int width_ = 644;
  int height_ = 484;
  std::map<int16_t, platform::gdi::RECT> chipCells_;
  int cursor_ = 0;
};

class KelvBmpCtrlVer124 : public KelvBmpCtrl {
 protected:
  void ChooseGrid(const CChpSelParam& selection, const HeadScan& scan) override;
  void AssignP1V1Cells(const CChpSelParam& selection) override;
};

}  // namespace pelmora
