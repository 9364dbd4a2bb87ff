#pragma once
// CMultiCameraTabListJd: the column set of the camera grid for the JD-series screen: the settings JD-series cameras have, in the JD screen's order.

#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"

namespace pelmora {

class CMultiCameraTabListJd : public CMultiCameraTabList {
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
