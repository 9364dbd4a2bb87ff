#include "pelmora/setdlg/CamListItem.h"

#include <strings.h>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexDoc.h"

namespace pelmora {

CItemData::CItemData(CLuvexDoc* document, int seg) : doc(document), segment(seg) {
  if (!doc) return;
  blockList = doc->GetBlockList();
  frameRate = doc->GetFrameRate();
  if (CDevCtlDoc* camera = camlist::AsCamera(doc)) {
    frameSize = camera->GetFrameSizeValue();
  } else {
    int width = 0, height = 0;
    if (doc->GetImageSize(&width, &height)) frameSize = width * height;
  }
}

namespace camlist {

CDevCtlDoc* AsCamera(CLuvexDoc* doc) { return dynamic_cast<CDevCtlDoc*>(doc); }

bool IsNetworkCamera(const CLuvexDoc* doc) {
  if (!doc) return false;
  const int kind = doc->GetDocType();
  return kind == kKindQv || kind == kKindWk || kind == kKindJd;
}

static const CDevCtlDoc* CameraOf(const CLuvexDoc& doc) { return dynamic_cast<const CDevCtlDoc*>(&doc); }

std::string ItemName(const CLuvexDoc& doc) {
  if (const CDevCtlDoc* camera = CameraOf(doc)) return const_cast<CDevCtlDoc*>(camera)->GetNicknameText();
  const std::string path = doc.GetFullPath();
  if (!path.empty()) return path;
  std::string name;
  doc.GetItemName(&name);
  return name;
}

std::string TypeText(const CLuvexDoc& doc) { return doc.GetTypeText(); }

bool IsConnected(const CLuvexDoc& doc) {
  const CDevCtlDoc* camera = CameraOf(doc);
  return camera && const_cast<CDevCtlDoc*>(camera)->IsCameraConnected();
}

std::string StateText(const CLuvexDoc& doc) {
  const CDevCtlDoc* camera = CameraOf(doc);
  if (!camera) return {};
  const int kind = doc.GetDocType();
  if ((kind == kKindQv || kind == kKindWk) && !IsConnected(doc)) return "Detached";
  return camera->m_strState;
}

std::string CameraHeadText(const CLuvexDoc& doc) {
  const CDevCtlDoc* camera = CameraOf(doc);
  return camera ? camera->GetCameraHeadText() : std::string();
}

int ListIcon(const CLuvexDoc& doc) {
  // Icons of the item list's table: files by kind, cameras by connection.
  if (CameraOf(doc)) return IsConnected(doc) ? 1 : 2;
  switch (doc.GetDocType()) {
    case kKindRecordedFile: return 3;
    case 8: return 4;   // AVI
    case kKindBmpFolder: return 5;
    case 11: return 6;  // JPEG
    case kKindTiffFolder: return 7;
    default: return 8;
  }
}

namespace {

// Cameras of group 1 (V5 and V6 generations) and group 0 (V3 and V4); -1: no camera.
int CamListGroupOf(const CLuvexDoc& doc) {
  switch (doc.GetDocType()) {
    case kKindVokaEye:
    case kKindJd: return 0;
    case kKindQv:
    case kKindWk: return 1;
    default: return -1;
  }
}

int CamListSign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int CamListCaseCompare(const std::string& a, const std::string& b) {
  return CamListSign(strcasecmp(a.c_str(), b.c_str()));
}

}  // namespace

int CompareRows(const CItemData& a, const CItemData& b) {
  if (!a.doc || !b.doc) return 1;
  const int groupA = CamListGroupOf(*a.doc);
  const int groupB = CamListGroupOf(*b.doc);
  if (groupA < 0 && groupB < 0) return 0;
  if (groupA < 0) return 1;
  if (groupB < 0) return -1;
  const bool connectedA = IsConnected(*a.doc);
  if (connectedA != IsConnected(*b.doc)) return connectedA ? -1 : 1;
  if (groupA != groupB) return groupA == 1 ? -1 : 1;
  auto* cameraA = AsCamera(a.doc);
  auto* cameraB = AsCamera(b.doc);
  const std::string headA = cameraA->GetHeadNoText();
  const std::string headB = cameraB->GetHeadNoText();
  const bool noHeadA = headA == "---";
  const bool noHeadB = headB == "---";
  if (noHeadA != noHeadB) return noHeadA ? -1 : 1;
  int result;
  if (noHeadA) {
    result = CamListSign(cameraA->m_tableEntry.ToLine().compare(cameraB->m_tableEntry.ToLine()));
  } else {
    result = CamListSign((cameraA->GetCidText() + headA).compare(cameraB->GetCidText() + headB));
  }
  if (result != 0) return result;
  return a.segment < b.segment ? -1 : (a.segment > b.segment ? 1 : 0);
}

int CompareRowsForSort(const CItemData& a, const CItemData& b, int sortMode, bool descending) {
  const int base = CompareRows(a, b);
  if (base != 0) return base;
  switch (sortMode) {
    case 0: {
      const int r = CamListSign(ItemName(*a.doc).compare(ItemName(*b.doc)));
      return descending ? -r : r;
    }
    case 1: {
      const int r = CamListCaseCompare(TypeText(*a.doc), TypeText(*b.doc));
      return descending ? -r : r;
    }
    case 2:
    case 3: return CamListCaseCompare(StateText(*a.doc), StateText(*b.doc));
    default: return 0;
  }
}

}  // namespace camlist
}  // namespace pelmora
