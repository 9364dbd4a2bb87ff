#pragma once
// The parameter list bars: the recording parameters of the active camera as combo boxes,
// check boxes and icons. The docked list (bar 132) is a row at the bottom of the main frame; the
// floating list (bar 376, caption "Control") a column beside the camera list. The bar handles
// none of its controls' notifications: a choice in a combo box or a click on a check box or
// radio button goes up the main frame's command routing as the control's id, to the active
// camera window, which fills and reads the controls (found by their ids, "id<number>").

#include <QSize>

#include <functional>

#include "pelmora/shell/ControlBars.h"

class QWidget;

namespace pelmora {

class CParamList : public CDialogBar {
  Q_OBJECT
 public:
  // The floating variant when `floating`, else the docked one.
  explicit CParamList(bool floating, QWidget* parent = nullptr);

  // Sets the bar up: icons on its check boxes, its group of controls disabled, and the controls
  // of the chosen layout shown (JD-series compatible or not). 0; -1 when it cannot be made.
  int Create(QWidget* parent, bool jdCompatible);
  bool IsFloatingVariant() const { return floating_; }
  bool IsJdCompatible() const { return jdCompatible_; }

  // The fixed size the frame's layout uses, whatever stretch or orientation it asks for: the
  // size-reference frame of the variant (1883 docked; 1884 floating, whose height comes from
  // 1885 in the JD-series compatible layout).
  QSize CalcFixedLayout(bool stretch = false, bool horizontal = true) const;
  QSize sizeHint() const override { return CalcFixedLayout(); }

  // Shows or hides the rate/size priority radios 1579 and 1580 (those the bar has).
  void ShowRateSizeRadios(bool show);
  // Enables or disables every control of the variant's group that the bar has.
  void EnableFloatingControls(bool enable);
  void EnableDockedControls(bool enable);

  // Where the controls' notifications go (their ids); unset: the main frame's command routing.
  std::function<void(int id)> commandSink;

 private:
  void RouteControlCommand(int id);
  void BuildControls();
  QWidget* Control(int id) const;

  bool floating_;
  bool jdCompatible_ = false;
  bool created_ = false;
};

// Sets icon `iconId` as the image of the dialog's button `controlId`; 0 when the icon or the
// button is missing, else 1.
int SetDlgItemIcon(QWidget* dialog, int iconId, int controlId);

// Installs both parameter lists in the main frame's bar factories.
void RegisterParamListBars();

}  // namespace pelmora
