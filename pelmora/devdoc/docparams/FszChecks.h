#pragma once
// The checks run before a setting that switches on trigger reset or frame straddling reaches
// a set of cameras: each camera is judged against its own limits (with the DA-8 interlocks
// applied to the pending change), a corrected frame setting is proposed for each camera that
// needs one, the user is asked once, and the proposals are applied when the user agrees.
//
// Calling order: construct with the selected documents and the reason code, set the
// overrides, Run; when it returns false, Confirm; Apply when Confirm returned 6.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pelmora/devdoc/docparams/FszParams.h"

class QWidget;

namespace pelmora {

class CDevCtlDoc;

// Asks the operator: a two-button question titled `title`; 1 for the first button, 2 for the
// second. The default shows the program's message dialog; tests install their own.
using FszQuestion = std::function<int(QWidget* parent, const std::string& title,
                                      const std::string& message, const std::string& first,
                                      const std::string& second)>;
void SetFszQuestion(FszQuestion question);

class TrigResetFszCheck {
 public:
  TrigResetFszCheck(const std::vector<CDevCtlDoc*>& documents, int type);
  virtual ~TrigResetFszCheck() = default;

  bool Run();
  // -1 without a message; 6 for the first button, 7 for the second.
  int Confirm(QWidget* parent);
  // False when a camera refused its proposal (the others are still set).
  bool Apply();
  bool EvaluateCamera(CDevCtlDoc* doc, CamFszParamTrigSync& before, CamFszParamTrigSync& after);

  std::vector<CDevCtlDoc*> documents;
  TrigSyncFszList entries;
  std::string message;
  std::string estModeOverride, trigSyncOverride, depthOverride;
  int type;
};

class StraddlingFszCheck {
 public:
  StraddlingFszCheck(const std::vector<CDevCtlDoc*>& documents, int type);
  virtual ~StraddlingFszCheck() = default;

  bool Run();
  int Confirm(QWidget* parent);
  bool Apply();
  // False when the camera must change (the proposal is filled then).
  bool EvaluateCamera(CDevCtlDoc* doc, WarningPIVFsz& proposal);
  bool CheckCameraFrame(CDevCtlDoc* doc, int32_t& rate, int32_t& width, int32_t& height);

  std::vector<CDevCtlDoc*> documents;
  WarningPIVFszList proposals;
  std::string message;
  std::string estModeOverride, trigSyncOverride, recMethodOverride, trecSwitchOverride,
      wFrameOverride;
  int type;
};

// The two checks as the camera bar's connection checks name them: the camera-time reset check
// builds its question text, the frame-straddling check applies the frame sizes it found.
class PIVFszCheck : public TrigResetFszCheck {
 public:
  using TrigResetFszCheck::TrigResetFszCheck;
  bool BuildText() { return Run(); }
};

class CamFszCheck : public StraddlingFszCheck {
 public:
  using StraddlingFszCheck::StraddlingFszCheck;
  bool ApplyFrameSize() { return Apply(); }
  // The five overrides in one call: EST mode, PIV switch, recording mode, variable-rate
  // switch, frame straddling (an empty text keeps the camera's own value).
  void SetOverrides(const std::string& estMode, const std::string& trigSync, const std::string& recMethod,
                    const std::string& trecSwitch, const std::string& wFrame) {
    estModeOverride = estMode;
    trigSyncOverride = trigSync;
    recMethodOverride = recMethod;
    trecSwitchOverride = trecSwitch;
    wFrameOverride = wFrame;
  }
};

// Corrects a custom frame for the trigger-reset area rule of the depth; true when the values
// changed.
bool AdjustTrigSyncCustomFrame(int32_t& rate, int32_t& width, int32_t& height, int depth,
                               const std::string& shutterText);
// The same for the custom frame dialog's DA-8 switch-2 step.
inline bool AdjustTriggerSyncSize(int32_t& rate, int32_t& width, int32_t& height, int depth,
                                  const std::string& shutterText) {
  return AdjustTrigSyncCustomFrame(rate, width, height, depth, shutterText);
}

}  // namespace pelmora
