#pragma once
// "Custom Setting" of the camera windows' Recording menu: three numbered user settings of the
// synchronisation values (QV/WK camera time, sync, EST VIEW, exposure timing, frame time,
// exposure phase, display video time, trigger and EST inputs and filters, jd camera time, sync
// and exposure timing, VOKA Eye trigger input and delay). In Edit mode a setting is filled and
// kept with Register; in Setting mode the chosen setting is shown read only and applied to every
// connected camera. The dialog stays open after either and closes with Close.

#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/SyncRecBar.h"
#include "pelmora/setdlg/SyncRecSetDlg.h"
#include "pelmora/setdlg/UserCustomSetting.h"

namespace pelmora {

class CUserCustomSettingDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  // The records are the application's (not owned): Register changes them in place.
  CUserCustomSettingDlg(ISyncRecBar& bar, std::vector<CDevCtlDoc*> docs, std::vector<UserCustomSetting*> records,
                        const CIoParamEx& userSignals, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Validates, then registers (Edit) or applies (Setting); always keeps the dialog open.
  bool DoOK() override;
  bool DoCancel() override { return true; }

  void SelectKind(int kind, bool show);
  void SelectMode(int mode);
  void SelectNumber(int number);
  // The kind (0 factory, 1 user, 2 custom) whose input-signal values equal the shown ones.
  int MatchingKind();
  void OnSpin(int spinId, int delta);
  // "Read": the active camera's values into the controls of its kind, then the matching
  // input-signal kind (without showing a record). Without an active document only the kind.
  void OnRead();

  // Where "Read" takes the values from: the camera reads and the active camera document (the
  // active child window's one when the dialog opened). Not owned; null: "Read" reads nothing.
  ISyncRecCameras* readCameras = nullptr;
  CDevCtlDoc* activeDoc = nullptr;

  bool qvFlag = false, jdFlag = false, vokaFlag = false;
  int kind = 0;
  int mode = 0;
  int number = 0;
  UserCustomSetting factory;
  UserCustomSetting user;

 private:
  void FillLists();
  void ShowRecord(const UserCustomSetting& record, bool signalsOnly);
  void StoreShown(UserCustomSetting& record);
  bool Validate();
  void Apply();
  void EnableGroups();
  UserCustomSetting& Numbered() { return *records_.at(static_cast<size_t>(number)); }

  ISyncRecBar& bar_;
  std::vector<CDevCtlDoc*> docs_;
  std::vector<UserCustomSetting*> records_;
  CDevCtlDoc* qvDoc_ = nullptr;
};

}  // namespace pelmora
