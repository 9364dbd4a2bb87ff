#pragma once
// "Default Setting" of the camera windows' Recording menu: shows the site's default
// synchronous-recording values from section SYNC_DEFAULT of the options file (read only; a
// missing or invalid value keeps the built-in default) and, on "Setting", applies them to every
// connected camera of every generation in one go.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/SyncRecBar.h"

namespace pelmora {

struct SyncDefaultValues {
  int qvTime = 1;       // 1..4
  int qvSync = 0;       // 0..3, the EST select code: 0 OFF, 1 and 3 EST2, 2 EST1
  int qvEstView = 1;    // 1 or 4
  int qvExpTiming = 2;  // 1..3
  int triggerSelect = 1;
  int trig1Input = 1;
  int trig2Input = 2;
  std::string triggerFilter = "20.0";
  int jdTime = 0;
  int jdSync = 1;
  int jdExpTiming = 1;
  int frameTime = 0;
  int vokaTrig1Input = 1;
  std::string vokaTrigDelay = "0.0";

  // Reads section SYNC_DEFAULT of the ini file; invalid values keep the current ones.
  void Read(const std::string& iniPath);
};

class CSyncDefaultSettingDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  // A frame-size check before applying: true goes on (no camera to change, or the user agreed
  // and the sizes were applied), false refuses. The defaults run the PIV (trigger-reset) and the
  // camera (straddling) checks and ask.
  using FrameSizeCheck = std::function<bool(const std::vector<CDevCtlDoc*>& docs, const std::string& externalSync,
                                           const std::string& triggerReset)>;

  CSyncDefaultSettingDlg(ISyncRecBar& bar, std::string iniPath, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  // The text each value shows (string-table texts; empty for a code without a row).
  static std::string QvTimeText(int code);
  static std::string QvSyncText(int code);
  static std::string EstViewText(int code);
  static std::string ExpTimingText(int code);
  static std::string JdTimeText(int code);
  static std::string JdSyncText(int code);
  static std::string FrameTimeText(int code);
  static std::string PolarityText(int code);
  static std::string CurrentText(int code);

  SyncDefaultValues values;
  FrameSizeCheck pivCheck;
  FrameSizeCheck cameraCheck;

 private:
  ISyncRecBar& bar_;
  std::string iniPath_;
};

}  // namespace pelmora
