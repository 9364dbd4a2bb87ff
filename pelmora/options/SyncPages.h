#pragma once
// The "Synchronous Setting" tab (time base and sync source of the QV and jd cameras, EST sync
// in VIEW) and the "Exposure Timing" tab (exposure timing of each series, DA-8 frame
// straddling). In the Options sheet OK first checks the PIV frame sizes of the DA-8 and
// V6-generation cameras and asks; "No" keeps the sheet open.

#include <optional>
#include <string>
#include <vector>

#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/options/CommonBasePage.h"

namespace pelmora {

class CSyncSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  CSyncSettingPage(bool optionsFlag, int mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnApply() override;
  void EnableControls(bool enable) override;
  // A radio of a group clicked: its value is stored.
  void OnRadio(int id);

  // "OFF" for 1, "ON" for 4 or 5, otherwise empty.
  static std::string FormatSyncText(int qvSync);
  // "OFF" for 1 to 3, "ON" for 4, otherwise empty.
  static std::string FormatTimeText(int qvTime);

  // The frame sizes the user agreed to change on OK (answer 6) reach the cameras; true when
  // every camera took its setting, and when nothing was to change.
  bool ApplyFrameSizes();

  bool m_bOptions;
  int qvTime = -1, jdTime = -1, qvSync = -1, jdSync = -1, qvEstView = -1;
  int answer = -1;
  // The cameras whose frame size is to change for trigger reset (filled when the answer is yes).
  std::vector<CDevCtlDoc*> cameras;

 private:
  bool Qv8OrV6Open() const;
  std::optional<TrigResetFszCheck> agreed_;
};

class CExpTimingSettingPage : public CCommonBasePage {
  Q_OBJECT
 public:
  CExpTimingSettingPage(bool optionsFlag, int mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnApply() override;
  void EnableControls(bool enable) override;
  void OnSelChange(int id);

  // As the synchronisation page's: the agreed frame sizes for frame straddling.
  bool ApplyFrameSizes();

  bool m_bOptions;
  int qvTiming = -2, jdTiming = -2;
  unsigned char wFrame = 255, wFrameSel = 255;
  std::vector<std::string> qvList, jdList;
  int answer = -1;
  // The cameras whose frame size is to change for frame straddling (filled on yes).
  std::vector<CDevCtlDoc*> cameras;
  // The synchronisation page of the same sheet (for the frame-size check on OK).
  CSyncSettingPage* syncPage = nullptr;

 private:
  std::optional<StraddlingFszCheck> agreed_;
};

}  // namespace pelmora
