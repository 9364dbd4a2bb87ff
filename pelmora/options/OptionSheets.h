#pragma once
// The two property sheets of the program's settings: the Options sheet and the sheet of the
// settings sent to a camera when it connects. Pages are kept by their fixed identifiers (not
// tab positions); a page that refuses to be left keeps its tab, and OK then does not close.
// The sheets only move values: the owner fills the pages before DoModal and reads them after.

#include <QPointer>

#include <map>
#include <memory>

#include "common/ui/DialogBases.h"
#include "pelmora/options/OptionEnvironment.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {

class CAutoFcvSettingPage;
class CAutoSeqSettingPage;
class CConnectionSettingPage;
class CConnectTypePage;
class CConvertTypePage;
class CExpTimingSettingPage;
class CFcTypeDlg;
class CFrameTimeType;
class CInputSignalSettingPage;
class CLiveDispEnablePage;
class CLogSavePage;
class CModeChangePage;
class COptionOthersPage;
class COsdSettingPage;
class CPrescriptFolderPage;
class CSyncSettingPage;
class CTumblevoxSettingPage;
class CWarningDispSettingPage;

// A page of the option sheets: leaving it and OK ask it first.
class COptionPage : public CFontSetPropertyPage {
  Q_OBJECT
 public:
  COptionPage(unsigned templateId, const QString& caption, QWidget* parent = nullptr);
  // False keeps the page (and OK does not close the sheet).
  virtual bool OnKillActive() { return true; }
  virtual void OnSetActive() {}
  // Runs on OK, after the active page agreed to be left; false keeps the sheet open.
  virtual bool OnApply() { return true; }
  // The sheet's OK button on or off (the folder checks).
  void EnableSheetOk(bool enable);
};

class COptionPropertySheetBase : public CFontSetPropertySheet {
  Q_OBJECT
 public:
  COptionPropertySheetBase(const QString& caption, QWidget* parent, int startPageId, const OptionSheetEnv& env);

  // A null page adds nothing and answers 0; otherwise the page is kept under the id and added
  // as a tab (1).
  int AddPage(QWidget* page, int id, const QString& caption = {});
  void ActivateStartPage(int id);
  virtual void BuildPages() = 0;
  // Runs the sheet; IDOK (1) or IDCANCEL (2).
  int DoModal() override;
  // OK: the active page must agree to be left, then every page's apply; the first refusal
  // keeps the sheet open on that page.
  void OnOK() override;
  bool OnInitDialog() override;

  QWidget* PageById(int id) const;
  int TabCount() const;
  const OptionSheetEnv& Env() const { return env_; }
  int StartPageId() const { return m_nStartPageId; }
  // Switches tabs as a click on a tab would (the page being left may refuse).
  bool SelectTab(int index);

 protected:
  int m_nStartPageId;
  std::map<int, QWidget*> m_pageById;
  OptionSheetEnv env_;

 private:
  void OnTabChanged(int index);
  int current_ = -1;
  bool switching_ = false;
};

class COptionPropertySheet : public COptionPropertySheetBase {
  Q_OBJECT
 public:
  COptionPropertySheet(const QString& caption, QWidget* parent, int startPageId, const OptionSheetEnv& env,
                       AppOptions& options);
  ~COptionPropertySheet() override;

  // Creates the pages from the settings and adds them in tab order.
  void BuildPages() override;
  bool OnInitDialog() override;

  bool m_bCamerasConnected = false;
  int m_nCamState = 4;

  AppOptions& options;
  CModeChangePage* modeChange = nullptr;
  CPrescriptFolderPage* folders = nullptr;
  CFcTypeDlg* fcType = nullptr;
  CAutoFcvSettingPage* autoFcv = nullptr;
  CConvertTypePage* convertType = nullptr;
  CFrameTimeType* fileFrameTime = nullptr;
  CAutoSeqSettingPage* autoSeq = nullptr;
  CLogSavePage* logSave = nullptr;
  CConnectTypePage* connectType = nullptr;
  CSyncSettingPage* sync = nullptr;
  CExpTimingSettingPage* expTiming = nullptr;
  CFrameTimeType* cameraFrameTime = nullptr;
  CTumblevoxSettingPage* tumblevox = nullptr;
  CLiveDispEnablePage* live = nullptr;
  CInputSignalSettingPage* inputSignal = nullptr;
  COsdSettingPage* osd = nullptr;
  CWarningDispSettingPage* warning = nullptr;
  COptionOthersPage* others = nullptr;
};

class CCamConnectSettingSheet : public COptionPropertySheetBase {
  Q_OBJECT
 public:
  CCamConnectSettingSheet(const QString& caption, QWidget* parent, int startPageId, const OptionSheetEnv& env,
                          AppOptions& options);
  ~CCamConnectSettingSheet() override;

  void BuildPages() override;
  bool OnInitDialog() override;
  // Runs the sheet; on OK stores the pages into the settings (the ini file gets them at exit).
  int DoModal() override;
  // What OK stores.
  void StorePages();

  AppOptions& options;
  CConnectionSettingPage* connection = nullptr;
  CSyncSettingPage* sync = nullptr;
  CExpTimingSettingPage* expTiming = nullptr;
  CFrameTimeType* frameTime = nullptr;
  CLiveDispEnablePage* live = nullptr;
  CInputSignalSettingPage* inputSignal = nullptr;
  COsdSettingPage* osd = nullptr;
  CWarningDispSettingPage* warning = nullptr;
};

// Option page identifiers of the Options sheet.
namespace option_page {
inline constexpr int kModeChange = 0, kFolder = 1, kFcType = 2, kAutoFcv = 3, kConvertType = 4, kFileFrameTime = 5,
                     kExpTiming = 6, kCameraFrameTime = 7, kSync = 8, kInputSignal = 10, kOsd = 11, kWarning = 12,
                     kTumblevox = 13, kLive = 14, kAutoSeq = 15, kLogSave = 16, kConnectType = 17, kOthers = 18;
}  // namespace option_page

}  // namespace pelmora
