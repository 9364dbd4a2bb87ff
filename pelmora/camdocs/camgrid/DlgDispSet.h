#pragma once
// CDlgDispSet: the window "The list of camera setup" that holds the camera grid. The control
// bar opens it modeless in control mode (clicks select cameras, double clicks change settings)
// or modal in view mode (values only). It keeps its rectangle in the application's settings
// file and chooses the column set by the JD-series screen option.

#include <QDialog>

#include <memory>
#include <vector>

#include "pelmora/cambar/CameraBarHosts.h"

namespace pelmora {

class CMultiCameraTabList;

class CDlgDispSet : public QDialog, public ICameraGridWindow {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 342;
  static constexpr int kGridId = 1000;

  explicit CDlgDispSet(QWidget* owner = nullptr);
  ~CDlgDispSet() override;

  // Makes the grid (the column set by the JD-series option) and fits it into the window.
  int OnInitDialog();
  void DestroyGrid();
  // Brings the tab of a page kind to the front and refreshes it.
  void ShowPageKind(int kind);
  void SetControlMode(int mode) { controlMode_ = mode; }
  int ControlMode() const { return controlMode_; }
  CMultiCameraTabList* Grid() const { return grid_; }

  // The bar's view of the window.
  bool HasGrid() const override { return grid_ != nullptr; }
  // The connection kind of the grid (1 or 4: IP addresses; otherwise FC-AL node names).
  void SetGridMode(int mode) override;
  void SelectPage(int page) override { ShowPageKind(page); }
  void UpdateCamera(CDevCtlDoc* doc) override;
  void SetDocuments(const std::vector<CDevCtlDoc*>& docs) override;
  bool IsVisible() const override { return isVisible(); }
  void ShowGrid() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PlaceFromSettings();
  void SaveRect();

  CMultiCameraTabList* grid_ = nullptr;
  int controlMode_ = 0;
  int connectionKind_ = 1;
};

// The modeless grid window of the control bar (control mode, made and initialised), with the
// bar as its owner.
std::unique_ptr<ICameraGridWindow> MakeCameraGridWindow(QWidget* owner);
// The grid run modally in view mode over the documents with the connection kind, over the owner.
void RunCameraGridModal(const std::vector<CDevCtlDoc*>& docs, int connectionKind, QWidget* owner);

}  // namespace pelmora
