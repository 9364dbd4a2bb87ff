#pragma once
// The camera setting dialogs that camera child frames open (custom trigger, AE cycle, the
// synchronous-recording dialogs, default and user custom settings, the reset question, custom
// low light, custom frame, Detail settings, blocks, custom LUT, custom shutter) are built by
// other parts of the program. A frame opens them through one factory: it names the dialog and
// hands its inputs; the factory runs the dialog modally and answers its result. Until a dialog
// is installed, the factory answers IDCANCEL for it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace pelmora {

class CDevCtlDoc;
class CMultiCameraTabList;

enum class DevDialog {
  CustomTrigger,       // CCustomTriggerDlg: document, custom-trigger option, frame
  AeCycle,             // CAECycleDlg: the cycle value (text in, text out)
  SyncRecExt,          // CSyncRecSetExtDlg: every camera document and this one
  SyncRecIrig,         // CSyncRecSetIRIGDlg
  SyncRecQvHub,        // CSyncRecSetQvHubDlg
  SyncRecJdQv,         // CSyncRecSetJdQvDlg
  SyncDefaultSetting,  // CSyncDefaultSettingDlg
  UserCustomSetting,   // CUserCustomSettingDlg: every camera document, custom-setting list
  RecReset,            // CRecResetMsgDlg: this document
  CustomLowLight,      // CCustomLowLightDlg: cameras concerned; answers the rate ("%dpps")
  CustomFrame,         // CFrameSettingDlg and its WK / VOKA Eye forms
  DetailSettings,      // CParameterSetDlg / CV4ParameterSetDlg
  Blocks,              // block setting dialog
  CustomLut,           // custom LUT dialog
  CustomShutter,       // CCustomShtDlg
  IIGate,              // CGateDlg: cameras concerned, unit text and custom gate time preset;
                       // answers the time (value) and its unit ("us", "ms", text)
  IICustomGain,        // CIICustomGainDlg: cameras concerned, custom gain preset; answers value
  IIProperty,          // CIIPropertyDlg: the I.I. property texts (list)
  IIInfo,              // CII_InfoDlg: modeless, for the document and the frame (window)
  Qv8DetailSettings,   // CQv8ParameterSetDlg: the DA-8 document and the frame (template 406)
  Qv8CustomTrigger,    // CQv8CustomTriggerDlg: the DA-8 document, custom-trigger option, frame
  GridCell,            // a setting dialog or picker of a camera grid cell: its class name in
                       // `text` (CRadioBtnDlg, CCommentDlg, CIOParamEstDlg, ...), the cameras,
                       // option = collective, headerId, cellId, caption, title, extra, grid
  GridPlayRange,       // CBlockRange2Dlg: the block ranges, current start and end, option =
                       // individual, frameNumbers, caption, grid; answers the chosen range
};

// The inputs a dialog is opened with. Only the fields its kind names are used.
struct DevDialogRequest {
  DevDialog dialog = DevDialog::CustomTrigger;
  CDevCtlDoc* doc = nullptr;            // the active camera document
  std::vector<CDevCtlDoc*> docs;        // the camera documents concerned
  QWidget* parent = nullptr;            // the frame (owner)
  int option = 0;                       // an option the dialog takes (custom trigger, collective)
  std::string text;                     // a value the dialog edits
  std::vector<std::string> list;        // a list the dialog offers (custom settings)
  // Camera grid dialogs.
  int headerId = 0;                     // the column's header string id (the picker's title)
  int cellId = -1;                      // the setting the cell names
  std::string caption;                  // "OnlineSetup(Collective)" and the like
  std::string title;                    // a window title the action fixes (empty: none)
  int extra = 0;                        // CFrameSettingDlg: FRATE_PRIORITY; the collective
                                        // luminance picker: 1 drops its first "CUSTOM" choice
  CMultiCameraTabList* grid = nullptr;  // the grid that opened the dialog
  std::vector<std::pair<double, double>> blockRanges;  // play range: (start, end) per block
  int startBlock = 0, endBlock = 0;
  double startValue = 0, endValue = 0;
  bool frameNumbers = true;             // values are frame numbers (else seconds)
};

struct DevDialogResult {
  int code = 2;       // IDOK 1, IDCANCEL 2
  std::string text;   // the value the dialog chose (AE cycle, low-light rate)
  int value = 0;
  QWidget* window = nullptr;  // a modeless window the dialog made (the caller owns it)
  // The play range dialog's choice.
  int startBlock = 0, endBlock = 0;
  double startValue = 0, endValue = 0;
};

class IDevDialogFactory {
 public:
  virtual ~IDevDialogFactory() = default;
  virtual DevDialogResult Run(const DevDialogRequest& request) = 0;
};

// The factory the frames use; null (the default) answers IDCANCEL to every dialog.
IDevDialogFactory* CurrentDevDialogFactory();
// Installs a factory (not owned); returns the one installed before.
IDevDialogFactory* SetDevDialogFactory(IDevDialogFactory* factory);
// Runs a dialog through the current factory.
DevDialogResult RunDevDialog(const DevDialogRequest& request);

// The dialogs of the program register how each kind runs; without an installed factory
// RunDevDialog uses the registered runner of the kind (IDCANCEL for a kind without one). A
// later registration of a kind replaces the earlier one.
using DevDialogRunner = std::function<DevDialogResult(const DevDialogRequest& request)>;
void RegisterDevDialog(DevDialog dialog, DevDialogRunner runner);
// The runner registered for a kind (empty when none). A runner that serves only some documents
// of its kind (the Detail settings of one camera generation) takes the one registered before it
// and passes the other documents on to it.
DevDialogRunner FindDevDialogRunner(DevDialog dialog);

}  // namespace pelmora
