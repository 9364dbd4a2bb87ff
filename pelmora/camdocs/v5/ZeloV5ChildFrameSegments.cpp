// CZeloV5ChildFrame: the Memory Segment menu and the segment count, the split display of
// multi-head cameras and the block selectors.

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/PartitionText.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int kV5sFirstSegmentId = 32928;
constexpr int kV5sLastSegmentId = 32935;
constexpr int kV5sSplitOff = 33139;
constexpr int kV5sSplitFirstFour = 33140;
constexpr int kV5sSplitSecondFour = 33141;
constexpr int kV5sSplitAll = 33142;
constexpr int kV5sStringWarning = 531;
constexpr int kV5sStringSegmentChange = 513;
constexpr int kV5sStringSegmentFailed = 897;
constexpr int kV5sStringSegmentWait = 898;

// The partition text of a segment count from the camera's memory total.
std::string V5sPartitionText(CZeloV5Doc* doc, int count) {
  return FormatPartitionText(MemoryTotalMegabytes(doc->GetMemoryTotal()), count);
}

}  // namespace

// --- Memory Segment menu and segment count ---

void CZeloV5ChildFrame::BuildSegmentMenu() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc || doc->Views().empty()) return;
  std::vector<std::string> choices;
  doc->GetMemoryPartitionChoices(choices);
  if (IZeloV5FrameMain* main = V5Main()) main->SetSegmentMenu(choices);
  if (!choices.empty()) m_nSegmentInfo = doc->FindRateMultiplierIndex(m_nSegmentCount);
}

void CZeloV5ChildFrame::OnUpdateSegmentCount(CCmdUI* ui) {
  if (!EnableIfConnected(ui)) return;
  CZeloV5Doc* doc = GetV5Doc();
  ui->SetCheck(ui->GetID() == kV5sFirstSegmentId + m_nSegmentInfo);
  ui->Enable(doc && doc->IsIdle());
}

void CZeloV5ChildFrame::OnSegmentCount(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  const int index = id - kV5sFirstSegmentId;
  if (!doc || index < 0 || id > kV5sLastSegmentId) return;
  BeginWait();
  // 1-3. The partition in force and the chosen one.
  const int current = doc->GetSegmentCount();
  std::string oldText = doc->FindMemoryPartitionText(current);
  if (oldText.empty()) oldText = V5sPartitionText(doc, current);
  std::vector<std::string> choices;
  std::string newText;
  if (doc->GetMemoryPartitionChoices(choices) != 0 && index < static_cast<int>(choices.size())) {
    newText = choices[static_cast<size_t>(index)];
  } else {
    newText = V5sPartitionText(doc, 1 << index);
  }
  const int newCount = CDevCtlDoc::ParseCountAfterX(newText);
  // 4. The recordings are lost: the user confirms.
  const std::string question = Fill(Text(kV5sStringSegmentChange,
                                          "Segment size change: %s -> %s\nThe recorded images will be lost by Segment "
                                          "size change.\nIf you do not want to loose existing images, \ncancel this "
                                          "process once."),
                                     oldText, newText);
  if (pw::messageBox(question, Text(kV5sStringWarning, "Warning"), pw::MB_ICONWARNING | pw::MB_OKCANCEL, this) != pw::IDOK) {
    EndWait();
    return;
  }
  // 5-6.
  IDevFrameMain* devMain = V5DevMain();
  QWidget* window = devMain ? devMain->Window() : nullptr;
  EnableCommandWindow(1, window, true);
  if (devMain) devMain->ShowMessageWindow(Fill(Text(kV5sStringSegmentWait, "%s set the number of the segments. Please wait ...."), doc->GetDisplayName()));
  if (IZeloV5FrameBar* bar = V5Bar()) {
    const std::string cid = doc->GetCidText();
    for (CDevCtlDoc* other : bar->GetV5Docs()) {
      if (!other || other->GetCidText() != cid) continue;
      bar->RemoveSegmentRows(other);
      other->m_bPrevMemoryEmpty = 1;
      other->m_bSegmentChanging = 1;
      other->LoadMessageText(CDevCtlDoc::kStringUnsaved);
    }
  }
  // 7.
  const int result = newCount > 0 ? doc->SetSegmentCount(newCount) : 0;
  OnInquiryEnd(doc);
  doc->RefreshPlayPosition();
  doc->ClearUnsavedSegments();
  doc->SetMemoryEmptyBit(true);
  // 8-9.
  if (devMain) devMain->CloseMessageWindow();
  EnableCommandWindow(0, window, true);
  if (result != 0) {
    if (IZeloV5FrameBar* bar = V5Bar()) bar->UpdateDocStates(nullptr);
  } else {
    pw::messageBox(Text(kV5sStringSegmentFailed, "Segment Count Setting Failed."), {}, pw::MB_OK, this);
  }
  EndWait();
}

// --- split display ---

void CZeloV5ChildFrame::OnSplitDisplay(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc || id < kV5sSplitOff || id > kV5sSplitAll) return;
  std::vector<int32_t> active, p1v1, b1s4;
  doc->GetActiveChannels(active);
  doc->GetP1V1Channels(p1v1);
  doc->GetB1S4Channels(b1s4);
  if (id != kV5sSplitOff && active.empty()) return;
  BeginWait();
  doc->SetPkvdLive(false, false, 1);
  switch (id) {
    case kV5sSplitOff: {
      const int32_t head = static_cast<int32_t>(std::strtol(doc->GetHeadNumberLabel().c_str(), nullptr, 10));
      doc->SetChipSelection(1, {head});
      break;
    }
    case kV5sSplitFirstFour:
      doc->SetChipSelection(4, std::vector<int32_t>(p1v1.begin(), p1v1.begin() + std::min<size_t>(4, p1v1.size())));
      break;
    case kV5sSplitSecondFour:
      doc->SetChipSelection(4, p1v1.size() > 4 ? std::vector<int32_t>(p1v1.begin() + 4, p1v1.end()) : std::vector<int32_t>{});
      break;
    default:
      doc->SetChipSelection(8, active);
      break;
  }
  const size_t chips = doc->GetChipSelection().chips.size();
  FramePos first, last;
  const bool range = chips > 1 ? doc->GetPlayRangeBounds(first, last) : doc->GetBlockListBounds(first, last);
  if (range) {
    if (IZeloV5FrameMain* main = V5Main()) main->SetSliderMarks(first, last);
  }
  RefreshSplitLayout();
  if (V5Options().liveDisplay) {
    doc->SetPkvdLive(true, true, static_cast<int>(std::max<size_t>(chips, 1)));
    if (chips == 1) {
      if (IZeloV5FrameBar* bar = V5Bar()) bar->SyncSplitDisplay(doc);
    }
  } else {
    doc->UpdateAllViews(nullptr);
  }
  EndWait();
}

void CZeloV5ChildFrame::RefreshSplitLayout() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  BeginWait();
  const bool live = V5Options().liveDisplay;
  if (doc->GetChipSelection().chips.size() > 1) {
    if (IZeloV5FrameBar* bar = V5Bar()) {
      bar->RefreshSplitComposer(doc);
      if (!live) bar->RedrawCameraHeads(doc);
    }
  } else if (!live) {
    doc->ReloadVideoSetting();
  }
  EndWait();
}

// --- block selectors ---

void CZeloV5ChildFrame::OnBlockSelect(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameMain* main = V5Main();
  if (!doc || !main) return;
  EnableBarSelectors(false);
  const std::string text = main->SelectorText(id);
  if (!text.empty()) {
    const int block = static_cast<int>(std::strtol(text.c_str(), nullptr, 10)) - 1;
    int32_t frame = main->KeptFrame(id);
    if (const SBIITEM* item = doc->GetBlockList().FindBlock(block)) {
      frame = std::clamp(frame, std::min(item->recStart, item->recEnd), std::max(item->recStart, item->recEnd));
    }
    main->MoveSelectorPosition(id, text, std::to_string(static_cast<long>(frame)));
  }
  EnableBarSelectors(true);
}

}  // namespace pelmora
