#pragma once
// Application-wide switches: "GUI setup" (layouts, and choices that take effect at the next
// start), "ConnectType" (how jd cameras connect), "Conversion Algorithm" (which engine develops
// recorded frames) and "MISC" (alarms, shortcut keys, measurement tool, RGB matrix default).

#include <functional>
#include <string>

#include "pelmora/options/CommonBasePage.h"

namespace pelmora {

class CModeChangePage : public COptionPage {
  Q_OBJECT
 public:
  explicit CModeChangePage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnRadio(int id);
  // RESET: asks, and on OK resets the tool bar layout at once.
  void OnReset();

  int basicMode = 1;
  int fcDispType = 1;
  int dlDispType = 0;
  std::string oneConnect = "SINGLE";
  int compatNext = 0;
  int compatNow = 0;
  int toolBarNow = 0;
  int toolBarNext = 0;
  std::function<void()> resetToolBarLayout;
};

class CConnectTypePage : public COptionPage {
  Q_OBJECT
 public:
  explicit CConnectTypePage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnRadio(int id);

  int qvType = 0;
  int jdType = 0;
};

class CConvertTypePage : public COptionPage {
  Q_OBJECT
 public:
  explicit CConvertTypePage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void OnMethodRadio(int id);
  void UpdateVariantEnables();

  int available[4] = {1, 1, 1, 1};
  int convertType = 2;
  int bVariant = 0;
  int dVariant = 0;
  int newMethodType = 1;
};

class COptionOthersPage : public CCommonBasePage {
  Q_OBJECT
 public:
  explicit COptionOthersPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnCheck(int id);

  int imgProtect = 0;
  // The store's HumanErrorEnable: the image-protection alarm shows checked as well (the alarm is
  // on while either is set); IMG_PROTECT keeps its own value until the box is clicked.
  bool humanErrorEnable = false;
  int commentAlarm = 0;
  int lowLight = 0;
  int shortcutKey = 0;
  int measurement = 0;
  int rgbMatrix = 0;
};

}  // namespace pelmora
