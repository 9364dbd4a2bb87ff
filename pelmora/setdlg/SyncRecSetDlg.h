#pragma once
// The Recording menu's synchronous-recording dialogs of the camera windows: external (EST),
// IRIG, QV-HUB and jd,QV synchronous recording. Each shows the cameras' current values, forces
// what its recording kind needs (shown read only), lets the user pick the input-signal
// assignment (factory, user or custom) and on "Setting" writes everything to every listed QV and
// jd camera in list order. The base holds the logic; which controls a template has decides what
// is shown and written.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/SyncRecBar.h"

namespace pelmora {

class CDevCtlDoc;

// What the dialogs read from and write to one camera.
class ISyncRecCameras {
 public:
  enum class List { SyncSignal, EstView, ExposureTiming, CameraTime };
  enum class Write {
    FrameTime,         // id 1071 (QV), 1086 (jd)
    SyncSource,        // "CLK" or "LINE", no notification
    EstMode,           // "ON"/"OFF": id 2036 (QV), 2041 (jd)
    EstView,           // camera form, id 2068
    CameraTime,        // ids 2076, 1085, 1078 (QV), 1043 (jd)
    ExposureTiming,    // id 2056 (QV), 2064 (jd)
    TimeStamp,         // id 2060
    ExposurePhase,     // id 2058
    DisplayVideoTime,  // camera form, id 1098
    EstParam,          // "select,in1,in2" in camera form, id 2036
    EstFilter,         // tenths of a microsecond, id 1096
    TrigIf,            // "select,trig1,trig2" in camera form, id 1066 (1105 on a DA-8)
    TriggerFilter,     // tenths of a microsecond, id 1095
  };
  virtual ~ISyncRecCameras() = default;
  virtual std::string SyncSource(CDevCtlDoc* doc) = 0;         // "CLK" or "LINE"
  virtual std::string EstViewText(CDevCtlDoc* doc) = 0;        // display form
  virtual bool IsTriggerReset(CDevCtlDoc* doc) = 0;
  virtual std::string CameraTimeText(CDevCtlDoc* doc) = 0;     // display form
  virtual std::string ExposureTimingText(CDevCtlDoc* doc) = 0; // display form
  virtual std::string ExposurePhaseText(CDevCtlDoc* doc) = 0;
  // The camera's input-signal assignment (filters already in microseconds, "%0.1f").
  virtual CIoParam Assignment(CDevCtlDoc* doc) = 0;
  virtual std::vector<std::string> ListOf(CDevCtlDoc* doc, List list) = 0;
  virtual void Set(CDevCtlDoc* doc, Write what, const std::string& text) = 0;
  // What the Custom Setting dialog's "Read" takes besides the above (display forms).
  virtual std::string EstModeText(CDevCtlDoc*) { return "---"; }         // "OFF", "ON", "EST1", "EST2"
  virtual std::string FrameTimeText(CDevCtlDoc*) { return "---"; }       // "Trigger" / "Exposure"
  virtual std::string DisplayVideoTimeText(CDevCtlDoc*) { return "---"; }  // "Trigger" / "Current"
  virtual std::string VokaTrig1Text(CDevCtlDoc*) { return "---"; }        // "Posi" / "Nega"
  virtual std::string TriggerDelayText(CDevCtlDoc*) { return "---"; }     // microseconds, "%0.1f"
};

class CSyncRecSetBaseDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  // 475 EST, 476 IRIG, 477 QV-HUB, 478 jd,QV.
  CSyncRecSetBaseDlg(int templateId, ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs,
                     CDevCtlDoc* active, const CQvIOSignalParam& signalSets, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override { return true; }

  virtual bool CheckBeforeApply() { return true; }
  virtual void LoadCameraValues();
  virtual void FillLists();
  virtual bool MatchesIoKind(int kind) = 0;

  void OnKindRadio(int kind);
  void OnSpin(int spinId, int delta);

  CDevCtlDoc* LeadQv() const { return leadQv_; }
  CDevCtlDoc* LeadJd() const { return leadJd_; }

  CIoParam custom;
  bool customActive = false;
  bool qv3Only = false;
  // Display texts.
  std::string qvTime = "---", jdTime = "---", estView = "---", qvSync, qvExpTiming, jdExpTiming, frameTime, timeStamp,
              exposurePhase, displayVideoTime;

 protected:
  bool Has(int id) const;
  void ShowAssignment(const CIoParam& io, bool refreshReadOnlySelect);
  void ReadAssignmentBack();
  void EnableSignals(bool enable);
  void Apply();
  std::vector<CDevCtlDoc*> QvDocs() const;

  ISyncRecBar& bar_;
  ISyncRecCameras& cameras_;
  std::vector<CDevCtlDoc*> docs_;
  CDevCtlDoc* active_;
  CQvIOSignalParam sets_;
  CDevCtlDoc* leadQv_ = nullptr;
  CDevCtlDoc* leadJd_ = nullptr;
  CDevCtlDoc* leadDa8_ = nullptr;
  int templateId_;
};

class CSyncRecSetExtDlg : public CSyncRecSetBaseDlg {
  Q_OBJECT
 public:
  CSyncRecSetExtDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs, CDevCtlDoc* active,
                    const CQvIOSignalParam& sets, QWidget* parent = nullptr);
  void LoadCameraValues() override;
  void FillLists() override;
  bool MatchesIoKind(int kind) override;
  bool CheckBeforeApply() override;
  // The DA-8 frame-size check before applying (tests replace it): true goes on.
  std::function<bool(const std::vector<CDevCtlDoc*>& da8, const std::string& triggerReset)> da8Check;
};

class CSyncRecSetIRIGDlg : public CSyncRecSetBaseDlg {
  Q_OBJECT
 public:
  CSyncRecSetIRIGDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs, CDevCtlDoc* active,
                     const CQvIOSignalParam& sets, QWidget* parent = nullptr);
  void LoadCameraValues() override;
  bool MatchesIoKind(int kind) override;
};

class CSyncRecSetQvHubDlg : public CSyncRecSetBaseDlg {
  Q_OBJECT
 public:
  CSyncRecSetQvHubDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs, CDevCtlDoc* active,
                      const CQvIOSignalParam& sets, QWidget* parent = nullptr);
  void LoadCameraValues() override;
  bool MatchesIoKind(int kind) override;
};

class CSyncRecSetJdQvDlg : public CSyncRecSetBaseDlg {
  Q_OBJECT
 public:
  CSyncRecSetJdQvDlg(ISyncRecBar& bar, ISyncRecCameras& cameras, std::vector<CDevCtlDoc*> docs, CDevCtlDoc* active,
                     const CQvIOSignalParam& sets, QWidget* parent = nullptr);
  void LoadCameraValues() override;
  bool MatchesIoKind(int kind) override;
};

}  // namespace pelmora
