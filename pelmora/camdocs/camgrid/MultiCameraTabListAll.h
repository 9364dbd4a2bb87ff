#pragma once
// CMultiCameraTabListAll: the column set of the camera grid for cameras of every generation.

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

namespace pelmora {

class CMultiCameraTabListAll : public CMultiCameraTabList {
  Q_OBJECT
 public:
  using CMultiCameraTabList::CMultiCameraTabList;

  void InitColumns() override;
  std::string GetProfilePath() const override;
  void SetConnectRow(int row, CDevCtlDoc& doc) override;
  void SetPlay1Row(int row, CDevCtlDoc& doc) override;
  void SetPlay2Row(int row, CDevCtlDoc& doc) override;
  void SetPlay3Row(int row, CDevCtlDoc& doc) override;
  void SetPlayIIRow(int row, CDevCtlDoc& doc) override;
  void SetRecRow(int row, CDevCtlDoc& doc) override;
  void SetRecIIRow(int row, CDevCtlDoc& doc) override;
  void SetCamEnvironmentRow(int row, CDevCtlDoc& doc) override;
  void SetCompsRow(int row, CDevCtlDoc& doc) override;
};

}  // namespace pelmora
