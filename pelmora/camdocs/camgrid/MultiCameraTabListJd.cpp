#include "pelmora/camdocs/camgrid/MultiCameraTabListJd.h"

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/GridCellActions.h"
#include "pelmora/camdocs/camgrid/GridColumnGroups.h"
#include "pelmora/camdocs/camgrid/GridRowTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

using namespace gridcolumns;
using namespace gridrows;

namespace {

// AE, AOI and AE CYCLE of the JD screen: the cycle for every document type but 1 and 5.
std::vector<std::string> JdAeTexts(CDevCtlDoc& doc, const std::string& aeText) {
  const int type = doc.GetDocType();
  const AeTexts ae = AutoExposureTexts(aeText, std::string(), type != 1 && type != 5);
  return {ae.ae, ae.aoi, ae.cycle};
}

}  // namespace

std::string CMultiCameraTabListJd::GetProfilePath() const {
  const CameraGridHosts& hosts = CurrentCameraGridHosts();
  return hosts.jdSettingsPath ? hosts.jdSettingsPath() : std::string();
}

void CMultiCameraTabListJd::InitColumns() {
  ClearColumns();
  auto add = [this](int page, auto... column) { AddGridColumn(*this, page, column...); };
  AddConnectColumns(*this);
  const int p8 = kGridPageCamEnvironment;
  AddIdentityColumns(*this, p8, 62, 51);
  add(p8, 4047, "FrameTime", 77, 117, 0, CellActionFrameTime);
  add(p8, 216, "Camera Time", 87, 88, 0, CellActionCameraTime);
  // Record page: AE before AOI, no image trigger, and only exposure timing, bit depth and
  // camera sync after the shared columns.
  const int p1 = kGridPageRec;
  AddRecSceneColumns(*this);
  add(p1, 1013, "AE", 50, 63, 0, CellActionAe);
  add(p1, 1014, "AOI", 66, 65, 0, CellActionAoi);
  add(p1, 1016, "AE CYCLE", 68, 67, 1, CellActionAeCycle);
  AddRecImageColumns(*this);
  add(p1, 183, "Exposure Timing", 80, 78, 0, CellActionExposureTiming);
  add(p1, 163, "Pixel Bit Depth", 90, 59, 0, CellActionPixelBitDepth);
  add(p1, 4154, "Camera Sync", 95, 86, 0, CellActionCameraSync);
  AddRecIIPage(*this);
  AddPlay1Page(*this, false);
  AddPlay2Page(*this);
  const int p4 = kGridPagePlay3;
  AddPlaySceneColumns(*this);
  add(p4, 1013, "AE", 50);
  add(p4, 1014, "AOI", 66);
  add(p4, 1016, "AE CYCLE", 68);
  add(p4, 82, "Comment", 120, 23, 2, CellActionComment);
  add(p4, 183, "Exposure Timing", 80);
  add(p4, 163, "Pixel Bit Depth", 90, 60, kNoKind, CellActionPixelBitDepth);
  add(p4, 4154, "Camera Sync", 120, 87, kNoKind, CellActionNone);
  AddPlayIIPage(*this);
  AddCompsPage(*this);
  CMultiCameraTabList::InitColumns();
}

void CMultiCameraTabListJd::SetConnectRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, ConnectTexts(doc)); }

void CMultiCameraTabListJd::SetCamEnvironmentRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = IdentityAndState(doc);
  t.push_back(doc.GetFrameTimeDisplayText());
  t.push_back(doc.GetTimeSourceCaption());
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetRecRow(int row, CDevCtlDoc& doc) {
  std::vector<std::string> t = RecSceneTexts(doc);
  const std::vector<std::string> ae = JdAeTexts(doc, doc.GetRecAeSettingText());
  t.insert(t.end(), ae.begin(), ae.end());
  const std::vector<std::string> image = RecImageTexts(doc);
  t.insert(t.end(), image.begin(), image.end());
  t.insert(t.end(), {doc.GetRecExposureTimingLabel(), doc.GetDepthText(), doc.GetRecCameraSyncText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetRecIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, RecIIRow(doc)); }

void CMultiCameraTabListJd::SetPlay1Row(int row, CDevCtlDoc& doc) { SetRowTexts(row, Play1Row(doc, false)); }

void CMultiCameraTabListJd::SetPlay2Row(int row, CDevCtlDoc& doc) {
  SetRowTexts(row, Play2Row(doc, doc.GetTriggerTimeText()));
}

void CMultiCameraTabListJd::SetPlay3Row(int row, CDevCtlDoc& doc) {
  if (IsPlayDataMissing(doc)) {
    SetRowTexts(row, MissingPlay3Row(doc, 13));
    return;
  }
  std::vector<std::string> t = PlaySceneTexts(doc);
  const std::vector<std::string> ae = JdAeTexts(doc, doc.GetPlayAeSettingText());
  t.insert(t.end(), ae.begin(), ae.end());
  t.insert(t.end(), {doc.GetPlayMessageText(), doc.GetPlayExposureTimingLabel(), doc.GetPlayDepthText(),
                     doc.GetPlayCameraSyncText()});
  SetRowTexts(row, t);
}

void CMultiCameraTabListJd::SetPlayIIRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, PlayIIRow(doc)); }

void CMultiCameraTabListJd::SetCompsRow(int row, CDevCtlDoc& doc) { SetRowTexts(row, CompsRow(doc)); }

}  // namespace pelmora
