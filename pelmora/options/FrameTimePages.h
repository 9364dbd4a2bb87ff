#pragma once
// The frame-time tab (which instant a frame's time refers to; kind 0 recorded files, 1 the
// connected cameras, 2 the camera-connection sheet) and the "Live image Disp/Download" tab
// with the embedded default download type.

#include <memory>
#include <string>

#include "pelmora/options/CommonBasePage.h"
#include "pelmora/settings/FcTypeParam.h"

namespace pelmora {

class CFCSaveSettingDlg;

class CFrameTimeType : public CCommonBasePage {
  Q_OBJECT
 public:
  CFrameTimeType(int captionId, int kind, int mode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnRadio(int id);
  void OnTimeStampChange();

  int kind;
  int frameTime = -1;
  int relativeTime = -1;
  std::string timeStamp = "---";
  int irig = 0;
};

class CLiveDispEnablePage : public CCommonBasePage {
  Q_OBJECT
 public:
  static constexpr int kMaxDownloads = 128;

  CLiveDispEnablePage(int mode, const FCTypeParam& saveType, QWidget* parent = nullptr);
  ~CLiveDispEnablePage() override;
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void EnableControls(bool enable) override;
  void OnLiveRadio(int id);

  CFCSaveSettingDlg& SaveSettings() { return *saveDlg_; }
  // The download conversion type as the embedded dialog holds it.
  FCTypeParam SaveType();

  int live = -1;
  int keepRange = -1;
  int downloads = 3;
  int openAfter = 0;

 private:
  CFCSaveSettingDlg* saveDlg_;
};

}  // namespace pelmora
