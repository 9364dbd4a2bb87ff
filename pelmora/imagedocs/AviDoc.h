#pragma once
// The AVI document: an AVI file read through one object of the AVI filter server
// ("Reelscope.AVIFilter"), its frames as bitmaps for display and playback, and the information
// text that the writers stored in the file and beside it. The recorded-file document derives
// from it. CReelscope is its view and CAviChildFrame its frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/DocTemplate.h"
#include "pelmora/imagedocs/FileCtrlDoc.h"
#include "platform/com/dispatch_driver.h"

namespace pelmora {

inline constexpr const char* kAviFilterProgId = "Reelscope.AVIFilter";

class CAviDoc : public CFileCtrlDoc {
 public:
  CAviDoc();
  ~CAviDoc() override;

  bool OnOpenDocument(const std::string& path) override;
  int GetDocType() const override { return 8; }
  // Under the document lock: the position, its frame, then the views.
  int SetCurrentPos(const FramePos& pos) override;
  // The playback thread's and the frame's read of a position: the frame and the position, no
  // lock, no view update.
  void ReadFrameAt(const FramePos& pos) override;
  std::string GetBlockInfoText() const override;
  // The file information text ("No Information" without one).
  void GetExtraInformation(std::string& out) const override;

  virtual std::string GetRecTimeText() const { return recTimeText_; }
  // Stream 0's range as the server reports it (the AVI document's range begin and end): the
  // end is one past the last frame.
  virtual int GetStreamBegin();
  virtual int GetStreamEnd();
  virtual bool OpenAvi(const std::string& path);
  virtual bool CloseFile();
  // Width and height from the frame buffer's header; false without a buffer.
  virtual bool GetImageSize16(int16_t& width, int16_t& height) const;
  virtual void ParseFileInformation();
  virtual void ReadFileInformation();
  virtual void LoadFrame(const FramePos& pos);
  virtual void InitAfterOpen();
  // The base's block list becomes one block over stream 0's frames.
  void BuildDefaultBlocks() override;

 protected:
  // Shows the bitmap of a packed DIB held in `buffer` (header, colour table, rows, within
  // `size` bytes) as the current frame with the exposure display and event marks; false when
  // no bitmap could be made (the user was told).
  bool ShowPackedFrame(const uint8_t* buffer, size_t size, const FramePos& pos);

  platform::com::DispatchDriver filter_;
  int32_t aviFirstFrame_ = 0;
  std::string recTimeText_;
  std::vector<uint8_t> frameBuffer_;
};

class CReelscope : public CFileCtrlView {
  Q_OBJECT
 public:
  using CFileCtrlView::CFileCtrlView;
};

class CAviChildFrame : public CFileCtrlChildFrame {
  Q_OBJECT
 public:
  using CFileCtrlChildFrame::CFileCtrlChildFrame;
};

// A document kind of a file document with its child frame and view.
template <class Doc, class Frame, class View>
DocKind MakeFileDocKind() {
  DocKind kind;
  kind.createDocument = [] { return std::make_unique<Doc>(); };
  kind.createFrame = [] { return new Frame(); };
  kind.createView = [] { return new View(); };
  return kind;
}

// The AVI document kind for the document manager's AVI template.
inline DocKind AviDocKind() { return MakeFileDocKind<CAviDoc, CAviChildFrame, CReelscope>(); }

}  // namespace pelmora
