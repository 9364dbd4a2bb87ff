// The QV document's live frames: the camera's play position followed from the live text, and
// the frame composed (exposure display, flips, rotation, composite, superimposed items) into
// the display bitmap that replaces the previous one.

#include <QImage>
#include <cstdlib>
#include <set>

#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

namespace {

int LiveComposeNumber(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Reads the frame's position, composes the picture and shows it. `compose` builds the new
// bitmap from the prepared parameters.
template <class Compose>
static void ComposeDocumentLive(CZeloV5Doc& doc, const Compose& compose) {
  CLiveData live;
  live.text = doc.m_strLiveInfo;
  FramePos pos{0, 0};
  pos.block = static_cast<int16_t>(LiveComposeNumber(live.GetField(1)));
  pos.frame = LiveComposeNumber(live.GetField(2));
  // A live image of a recorded frame moves the playback cursor.
  const int cursor = live.GetField(14) == "1" ? doc.SetPlayCursor(pos) : 0;
  const bool eventHit = (cursor & CZeloV5Doc::kPlayCursorAtMark) != 0;
  const bool update = (cursor & CZeloV5Doc::kPlayCursorMoved) != 0;
  LiveComposeParams params;
  const CTormavexJdTblCmpst& entry = doc.m_tableEntry;
  if (entry.displayOn && entry.GetBitmap() != nullptr) {
    params.composite = entry.GetBitmap();
    params.compositeFit = entry.fitByHeight ? 1 : 0;
  }
  params.angle = doc.m_nRotation;
  if (doc.GetRotationText() == "270") params.angle += 90;
  params.flipVertical = doc.flipTopBottom != 0;
  params.flipHorizontal = doc.flipLeftRight != 0;
  params.falseColour = doc.exposureDisplay == 2;
  params.overExposure = doc.exposureDisplay == 1;
  params.eventHit = eventHit;
  const auto& optionsHook = LiveComposeOptionsHook();
  const LiveComposeOptions options = optionsHook ? optionsHook() : LiveComposeOptions{};
  if (!doc.m_eventItems) doc.m_eventItems = std::make_shared<LiveSpiItems>();
  platform::gdi::BitmapPtr bitmap = compose(live, params, options, *doc.m_eventItems);
  if (bitmap) {
    doc.m_nLiveWidth = bitmap->width();
    doc.m_nLiveHeight = bitmap->height();
    doc.SetFrameBitmap(std::move(bitmap));
  }
  if (update) doc.ShowPositionInBar(doc.m_posLive);
}

int CZeloV5Doc::SetPlayCursor(const FramePos& position) {
  CLiveData live;
  live.text = m_strLiveInfo;
  const std::string mode = live.GetField(13);
  FramePos pos = position;
  if (GetListMode() == 1) pos.block = 0;
  std::set<FramePos> marks;
  CopyEventMarksTo(marks);
  if (mode == "PLAY" || mode == "LOOP") {
    const bool atMark = IsMarkedPositionInBlocks(marks, pos, m_posLive);
    m_posLive = pos;
    return kPlayCursorMoved | (atMark ? kPlayCursorAtMark : 0);
  }
  if (mode != "READY") return 0;
  const int atMark = IsMarkedPosition(marks, pos) ? kPlayCursorAtMark : 0;
  if (pos == m_posLive) return atMark;
  m_posLive = pos;
  return kPlayCursorMoved | atMark;
}

void CZeloV5Doc::OnLiveImage(const platform::gdi::Bitmap* bitmap) {
  if (bitmap == nullptr || !platform::gdi::Bitmap::isBitmap(bitmap)) return;
  ComposeDocumentLive(*this, [bitmap](const CLiveData& live, const LiveComposeParams& params,
                                      const LiveComposeOptions& options, LiveSpiItems& items) {
    return ComposeLiveBitmap(bitmap, live, params, options, items);
  });
}

bool CZeloV5Doc::TakeLiveImage(const QImage& picture) {
  if (picture.isNull()) return false;
  ComposeDocumentLive(*this, [&picture](const CLiveData& live, const LiveComposeParams& params,
                                        const LiveComposeOptions& options, LiveSpiItems& items) {
    return ComposeLiveBitmap(picture, live, params, options, items);
  });
  return true;
}

}  // namespace pelmora
