#pragma once
// CQV5Doc: the document of a DE-5 camera, a QV camera with several image heads: split display
// of its channels on connection types 2 to 4, its own right-click menu, frame-size steps by
// connection type, the camera information text, the frame-size list as the fallback of an
// empty custom frame size, the camera index sent before a save, and the external-sync mode
// shared by every head of the same camera.

#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

class CQV5Doc : public CZeloV5Doc {
 public:
  static constexpr int kCamInfoId = 3073;  // P_CAMINFO
  static constexpr int kDocumentKindDe5 = 5;
  // Positions in the "DE-5Camera" sub-menu.
  static constexpr int kDe5MenuClose = 0;
  static constexpr int kDe5MenuAttach = 2;
  static constexpr int kDe5MenuControl = 3;
  static constexpr int kDe5MenuSegmentScan = 4;
  static constexpr int kDe5MenuDetail = 5;
  static constexpr int kDe5MenuDownload = 6;
  static constexpr int kDe5MenuUsbSave = 7;
  static constexpr int kDe5MenuAe = 9;
  static constexpr int kDe5MenuSplit = 11;
  static constexpr int kDe5MenuProperty = 13;

  CQV5Doc() = default;

  std::string GetPropertyText() override;
  int GetDocumentKind() override { return kDocumentKindDe5; }
  bool IsSplitDisplayCamera() override;
  std::string GetCameraInfoText(bool inquire) override;
  // Connection type 4: 64 x 32; type 2: 32 x 16; any other type the QV steps.
  void GetFrameSizeStep(int& horizontal, int& vertical) override;
  bool GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) override;
  int SaveStart() override;
  int FCSaveStart() override;
  void RememberEstMode(const std::string& mode) override;
  void GetContextMenuItems(std::vector<int>& positions) override;
  // The QV rules, then the Split Display rules on its sub-menu.
  void UpdateContextMenu(QMenu* menu) override;

  // The camera has a custom frame size on but no frame-size code of its own.
  bool IsCustomFrameSizeMissing();

 private:
  void SendHeadNumberAsIndex();
};

}  // namespace pelmora
