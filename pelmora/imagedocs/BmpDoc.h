#pragma once
// The still-image documents: CBmpDoc plays a numbered sequence of BMP files (one file per
// frame, a single file being a sequence of one) like a recording, with the information file
// the writers put beside it; CJpegDoc and CTiffDoc (JpegDoc.h, TiffDoc.h) only replace the
// loader of one file. CBmpView realises the palette of palette images.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pelmora/imagedocs/FileCtrlDoc.h"
#include "pelmora/imagedocs/ImageLoader.h"
#include "pelmora/imagedocs/PalUsedBM.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CBmpDoc : public CFileCtrlDoc {
 public:
  // Refusal texts of the conversion checks.
  static constexpr int kIdsOnlyBmp24 = 4267;
  static constexpr int kIdsWidthHeightNot4 = 4268;
  static constexpr int kIdsConvTypeNotAvi = 4269;

  CBmpDoc();
  ~CBmpDoc() override;

  bool OnOpenDocument(const std::string& path) override;
  int GetDocType() const override { return 10; }
  // Under the document lock: the frame, then the position; then the views.
  int SetCurrentPos(const FramePos& pos) override;
  // The playback thread's read: the frame and the position, no lock.
  void ReadFrameAt(const FramePos& pos) override;
  std::string GetBlockInfoText() const override { return InformationBlockText(); }
  void GetExtraInformation(std::string& out) const override { out = infoText; }
  // The base name without a final "_" (shot_ shows as shot).
  std::string GetBaseName() const override;
  // Every frame file in frame order, then the information file when there is one.
  bool ListFiles(std::vector<std::string>& list) const override;
  bool CanMakeConvSettingFile() const override { return true; }
  bool CheckConvImage(int& messageId) override;
  bool CheckConvType(int& messageId) override;
  void SetFirstFrameNumber(int32_t frame) override { firstFrameNumber_ = frame; }
  int32_t GetFirstFrameNumber() const override { return firstFrameNumber_; }
  std::string GetSourcePath() const override;
  bool IsImageSequence() const override { return true; }
  void BuildDefaultBlocks() override;

  virtual std::string GetRecTimeText() const { return recTimeText_; }
  virtual void ReadFileInformation();
  virtual int FindSequenceFiles(const std::string& namePath, const std::string& extension,
                                std::vector<std::string>& list);
  virtual void BuildFrameMap(const std::vector<std::string>& names);
  // The frame file of a frame index; null when the sequence has none there or it cannot be read.
  virtual platform::gdi::BitmapPtr ReadFrame(int32_t index);
  // Loads one image file (the user is told why when it cannot).
  virtual platform::gdi::BitmapPtr ReadFrame(const std::string& path);
  virtual void ParseFileInformation();

  // Shows the frame of a position (a blank frame when it has none).
  void LoadFrame(const FramePos& pos);
  // Whether the file loads at all.
  bool TestLoad(const std::string& path);

  const std::map<int32_t, std::string>& FrameMap() const { return frameMap_; }
  // The palette of the current frame when it is a palette image.
  bool GetFramePalette(CPalette& out) const;
  bool HasPaletteBitmap() const;

 protected:
  // A load failure's message: "<path>\n<text>", on the user-interface thread.
  void ShowLoadMessage(const std::string& text) const;
  // The general image loader; gone once it failed (the document decodes by itself then).
  std::unique_ptr<CImageLoader> imageLoader_;

 private:
  std::map<int32_t, std::string> frameMap_;
  mutable std::mutex paletteLock_;
  std::unique_ptr<PalUsedBM> paletteBitmap_;
  std::string recTimeText_;
  int firstFileHandle_ = -1;
};

class CBmpView : public CFileCtrlView {
  Q_OBJECT
 public:
  using CFileCtrlView::CFileCtrlView;
  // The base's; then the palette of a palette image is realised for this view.
  void OnInitialUpdate() override;
  const CBmpPalHandler& PaletteHandler() const { return paletteHandler_; }

 private:
  CBmpPalHandler paletteHandler_;
};

class CBmpChildFrame : public CFileCtrlChildFrame {
  Q_OBJECT
 public:
  using CFileCtrlChildFrame::CFileCtrlChildFrame;
};

}  // namespace pelmora
