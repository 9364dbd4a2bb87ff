#include "pelmora/camlayout/KelvBmpCtrl.h"

#include <algorithm>

#include "pelmora/shell/StringTable.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kStringNoImage = 566;
constexpr uint8_t kStrokePrecision = 3;
constexpr uint8_t kStringPrecision = 1;
constexpr uint8_t kDraftQuality = 1;
constexpr uint8_t kVariablePitch = 2;
constexpr uint8_t kFamilyModern = 0x30;
constexpr uint8_t kFamilySwiss = 0x20;

}  // namespace

KelvBmpCtrl::KelvBmpCtrl() {
  captionFont.lfHeight = -12;
  captionFont.lfWeight = gdi::FW_NORMAL;
  captionFont.lfClipPrecision = 2;
  captionFont.lfQuality = kDraftQuality;
  if (CurrentLanguage() == kLangJapanese) {
    captionFont.lfCharSet = gdi::SHIFTJIS_CHARSET;
    captionFont.lfOutPrecision = kStrokePrecision;
    captionFont.lfPitchAndFamily = kFamilyModern | kVariablePitch;
    captionFont.lfFaceName = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
  } else {
    captionFont.lfCharSet = gdi::ANSI_CHARSET;
    captionFont.lfOutPrecision = kStringPrecision;
    captionFont.lfPitchAndFamily = kFamilySwiss | kVariablePitch;
    captionFont.lfFaceName = "MS Sans Serif";
  }
}

KelvBmpCtrl::~KelvBmpCtrl() {
  bitmap_.reset();
  chipCells_.clear();
  cells_.clear();
}

KelvBmpCtrl::HeadScan KelvBmpCtrl::ScanHeads() const {
  HeadScan scan;
  for (const CTormavexJdtblParam& head : heads.entries) {
    if (head.IsQvHeadB1S4()) {
      scan.b1s4 = true;
      ++scan.count;
      scan.lastChip = head.camNo;
    } else if (head.IsQvHeadP1V1()) {
      scan.p1v1 = true;
    }
  }
  return scan;
}

void KelvBmpCtrl::ChooseGrid(const CChpSelParam&, const HeadScan&) { SetGrid(3, 3); }

void KelvBmpCtrlVer124::ChooseGrid(const CChpSelParam& selection, const HeadScan& scan) {
  if (scan.b1s4 || selection.chips.size() > 4) SetGrid(3, 3);
  else SetGrid(2, 2);
}

bool KelvBmpCtrl::SetSelection(const CChpSelParam& s) {
  if (s == selection_) return true;
  if (heads.entries.empty()) return false;
  indexOffset_ = 0;
  bool result = false;
  const int n = s.mode;
  if (n > 1) {
    if (n == 4) {
      SetGrid(2, 2);
    } else {
      const HeadScan scan = ScanHeads();
      ChooseGrid(s, scan);
      if (scan.p1v1 && scan.b1s4) {
        indexOffset_ = scan.lastChip == 5 ? 1 : 0;
        result = true;
      }
      if (s.chipCount == 4) {
        if (scan.b1s4 && !scan.p1v1) SetGrid(1, 1);
        else SetGrid(2, 2);
      } else if (scan.b1s4 && !scan.p1v1) {
        result = true;
        if (scan.count == 2) {
          SetGrid(1, 2);
          result = false;
        }
      }
    }
  }
  selection_ = s;
  return Relayout(result);
}

void KelvBmpCtrl::AssignCell(int16_t chip, int cell) {
  if (cell >= 0 && cell < static_cast<int>(cells_.size())) chipCells_[chip] = cells_[cell];
}

void KelvBmpCtrl::AssignP1V1Cells(const CChpSelParam& selection) {
  for (int32_t chip : selection.chips) AssignCell(static_cast<int16_t>(chip), chip - 1);
}

void KelvBmpCtrlVer124::AssignP1V1Cells(const CChpSelParam& selection) {
  if (selection.mode == 8 && selection.chipCount == 8) {
    for (size_t i = 0; i < selection.chips.size(); ++i) {
      AssignCell(static_cast<int16_t>(selection.chips[i]), static_cast<int>(i));
    }
    return;
  }
  KelvBmpCtrl::AssignP1V1Cells(selection);
}

bool KelvBmpCtrl::Relayout(bool merge) {
  const int cw = (width_ - columns_ - 1) / columns_;
  const int ch = (height_ - rows_ - 1) / rows_;
  cells_.clear();
  for (int r = 0; r < rows_; ++r) {
    for (int k = 0; k < columns_; ++k) {
      const int left = k * (cw + 1) + 1;
      const int top = r * (ch + 1) + 1;
      cells_.push_back(gdi::RECT{left, top, left + cw, top + ch});
    }
  }
  if (merge && cells_.size() == 9) {
    cells_[0].right = cells_[4].right;
    cells_[0].bottom = cells_[4].bottom;
    cells_ = {cells_[0], cells_[2], cells_[5], cells_[6], cells_[7], cells_[8]};
  }
  if (!bitmap_) {
    void* bits = nullptr;
    bitmap_ = ulvo::CreateDibSection(nullptr, width_, height_, 24, &bits);
    if (!bitmap_) return false;
  }
  DrawGrid(nullptr);

  chipCells_.clear();
  const CChpSelParam& s = selection_;
  const int n = s.mode;
  if (n < 5) {
    for (size_t i = 0; i < s.chips.size(); ++i) AssignCell(static_cast<int16_t>(s.chips[i]), static_cast<int>(i));
  } else {
    const HeadScan scan = ScanHeads();
    if (scan.p1v1 && !scan.b1s4) {
      AssignP1V1Cells(s);
    } else if (merge) {
      for (int32_t h : s.chips) {
        if (h == scan.lastChip) AssignCell(static_cast<int16_t>(h), 0);
        else AssignCell(static_cast<int16_t>(h), h >= 1 && h <= 4 ? h : h - 4);
      }
    } else if (scan.count == 2) {
      if (!s.chips.empty()) AssignCell(static_cast<int16_t>(s.chips[0]), 0);
      if (s.chips.size() > 1) AssignCell(static_cast<int16_t>(s.chips[1]), 1);
    } else if (scan.b1s4 && s.chipCount == 4) {
      if (!s.chips.empty()) AssignCell(static_cast<int16_t>(s.chips[0]), 0);
    }
  }
  cursor_ = 0;
  return true;
}

void KelvBmpCtrl::DrawGrid(gdi::DC* dc) {
  if (!bitmap_) return;
  gdi::DC own;
  gdi::DC& target = dc ? *dc : own;
  gdi::Bitmap* previous = target.SelectObject(bitmap_.get());
  target.FillRect(gdi::RECT{0, 0, width_, height_}, gdi::CreateSolidBrush(backgroundColour));
  const gdi::Brush frame = gdi::CreateSolidBrush(frameColour);
  for (const gdi::RECT& c : cells_) {
    target.FrameRect(gdi::RECT{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1}, frame);
  }
  target.SelectObject(previous);
}

void KelvBmpCtrl::DrawChip(int16_t chip, const gdi::Bitmap* image, const std::string& caption, bool clear) {
  if (selection_.mode <= 1 || !bitmap_) return;
  auto found = chipCells_.find(chip);
  if (found == chipCells_.end()) return;
  const auto& chips = selection_.chips;
  auto position = std::find(chips.begin(), chips.end(), chip);
  if (position == chips.end()) return;
  int p = static_cast<int>(position - chips.begin()) + indexOffset_;
  if (p >= static_cast<int>(chips.size())) p = 0;
  if (p >= static_cast<int>(cells_.size())) return;
  if (p != cursor_) {
    cursor_ = p;
    if (clear) DrawGrid(nullptr);
  }
  cursor_ = (cursor_ + 1) % static_cast<int>(chips.size());

  const gdi::RECT cell = found->second;
  gdi::DC memory;
  memory.SelectObject(bitmap_.get());
  memory.FillRect(cell, gdi::CreateSolidBrush(backgroundColour));
  const int cellW = cell.right - cell.left;
  const int cellH = cell.bottom - cell.top;
  if (image && gdi::Bitmap::isBitmap(image) && image->width() > 0 && image->height() > 0) {
    const int bw = image->width();
    const int bh = image->height();
    const float scale = std::min(static_cast<float>(cellW) / bw, static_cast<float>(cellH) / bh);
    const int w = static_cast<int>(bw * scale);
    const int h = static_cast<int>(bh * scale);
    const int x = cell.left + (cellW - w) / 2;
    const int y = cell.top + (cellH - h) / 2;
    gdi::DC source;
    source.SelectObject(const_cast<gdi::Bitmap*>(image));
    const int mode = memory.SetStretchBltMode(gdi::HALFTONE);
    memory.StretchBlt(x, y, w, h, &source, 0, 0, bw, bh, gdi::SRCCOPY);
    memory.SetStretchBltMode(mode);
    source.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  } else {
    gdi::RECT text = cell;
    const int mode = memory.SetBkMode(gdi::TRANSPARENT);
    memory.DrawText(LoadString(kStringNoImage), text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    memory.SetBkMode(mode);
  }
  gdi::Font font{captionFont};
  const gdi::Font* old = memory.SelectObject(&font);
  gdi::RECT bottom = cell;
  memory.DrawText(caption, bottom, gdi::DT_CENTER | gdi::DT_BOTTOM | gdi::DT_SINGLELINE);
  memory.SelectObject(old);
  memory.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
}

}  // namespace pelmora
