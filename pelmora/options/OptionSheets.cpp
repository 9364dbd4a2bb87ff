#include "pelmora/options/OptionSheets.h"

#include <QPushButton>
#include <QTabWidget>

#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/options/AutoSeqPage.h"
#include "pelmora/options/DisplayPages.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/InputSignalPage.h"
#include "pelmora/options/ProgramPages.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/src/OptionValues.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kFcTypeTemplate = 672;
constexpr int kStringPkvdFrameTime = 4092, kStringCameraFrameTime = 4091;

}  // namespace

COptionPropertySheetBase::COptionPropertySheetBase(const QString& caption, QWidget* parent, int startPageId,
                                                   const OptionSheetEnv& env)
    : CFontSetPropertySheet(caption, parent, -1), m_nStartPageId(startPageId), env_(env) {
  connect(Tabs(), &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

int COptionPropertySheetBase::AddPage(QWidget* page, int id, const QString& caption) {
  if (!page) return 0;
  m_pageById[id] = page;
  if (auto* fontPage = qobject_cast<CFontSetPropertyPage*>(page)) {
    AddFontPage(fontPage);
    if (!caption.isEmpty()) Tabs()->setTabText(Tabs()->indexOf(page), caption);
  } else {
    CFontSetPropertySheet::AddPage(page, caption);
  }
  return 1;
}

QWidget* COptionPropertySheetBase::PageById(int id) const {
  auto it = m_pageById.find(id);
  return it == m_pageById.end() ? nullptr : it->second;
}

int COptionPropertySheetBase::TabCount() const { return Tabs()->count(); }

void COptionPropertySheetBase::ActivateStartPage(int id) {
  if (QWidget* page = PageById(id)) SetActivePage(Tabs()->indexOf(page));
}

bool COptionPropertySheetBase::OnInitDialog() {
  CFontSetPropertySheet::OnInitDialog();
  // Every page is made while the sheet opens, in reverse tab order, and each page but the first
  // is left once on the way (so every page's leave handling runs).
  for (int index = Tabs()->count() - 1; index >= 0; --index) {
    QWidget* page = Tabs()->widget(index);
    if (auto* fontPage = qobject_cast<CFontSetPropertyPage*>(page)) fontPage->EnsureInitialised();
    if (auto* fcType = qobject_cast<CFcTypeDlg*>(page)) fcType->InitDialog();
  }
  for (int index = Tabs()->count() - 1; index >= 0; --index) SelectTab(index);
  return true;
}

bool COptionPropertySheetBase::SelectTab(int index) {
  if (index < 0 || index >= Tabs()->count()) return false;
  Tabs()->setCurrentIndex(index);
  return Tabs()->currentIndex() == index;
}

void COptionPropertySheetBase::OnTabChanged(int index) {
  if (switching_) return;
  QWidget* leaving = current_ >= 0 && current_ < Tabs()->count() ? Tabs()->widget(current_) : nullptr;
  if (leaving && leaving != Tabs()->widget(index)) {
    bool allowed = true;
    if (auto* page = qobject_cast<COptionPage*>(leaving)) allowed = page->OnKillActive();
    if (auto* fcType = qobject_cast<CFcTypeDlg*>(leaving)) allowed = fcType->OnKillActive();
    if (!allowed) {
      switching_ = true;
      Tabs()->setCurrentIndex(current_);
      switching_ = false;
      return;
    }
  }
  current_ = index;
  if (auto* page = qobject_cast<COptionPage*>(Tabs()->widget(index))) page->OnSetActive();
}

void COptionPropertySheetBase::OnOK() {
  QWidget* active = Tabs()->currentWidget();
  if (auto* page = qobject_cast<COptionPage*>(active); page && !page->OnKillActive()) return;
  if (auto* fcType = qobject_cast<CFcTypeDlg*>(active); fcType && !fcType->OnKillActive()) return;
  for (int index = 0; index < Tabs()->count(); ++index) {
    if (auto* page = qobject_cast<COptionPage*>(Tabs()->widget(index)); page && !page->OnApply()) {
      SelectTab(index);
      return;
    }
  }
  EndDialog(kIdOk);
}

int COptionPropertySheetBase::DoModal() {
  EnsureInitialised();
  return CFontSetPropertySheet::DoModal();
}

COptionPropertySheet::COptionPropertySheet(const QString& caption, QWidget* parent, int startPageId,
                                           const OptionSheetEnv& env, AppOptions& appOptions)
    : COptionPropertySheetBase(caption, parent, startPageId, env), options(appOptions) {}

COptionPropertySheet::~COptionPropertySheet() = default;

void COptionPropertySheet::BuildPages() {
  const OptionSheetEnv& e = env_;
  const OptionSettings& o = options.option;
  modeChange = new CModeChangePage(this);
  options_detail::FillModeChangePage(*modeChange, options);
  folders = new CPrescriptFolderPage(this);
  options_detail::FillFolderPage(*folders, options);
  fcType = new CFcTypeDlg(options_detail::ConversionType(options), kFcTypeTemplate, this);
  fcType->setObjectName(QStringLiteral("id%1").arg(kFcTypeTemplate));
  fcType->openAfterConversion = options.program.cnvedFopen;
  fcType->closeBeforeConversion = o.closeConvPkvd;
  fcType->SetConvPps(options.conversion.convPps);
  autoFcv = new CAutoFcvSettingPage(this);
  autoFcv->file = o.defAutoConvFile;
  autoFcv->autoApply = o.autoConv;
  convertType = new CConvertTypePage(this);
  convertType->convertType = o.convertType;
  convertType->bVariant = o.convInterTypeSdc;
  convertType->dVariant = o.convInterTypeGpu;
  fileFrameTime = new CFrameTimeType(kStringPkvdFrameTime, 0, 0, this);
  fileFrameTime->frameTime = o.frameTime;
  fileFrameTime->relativeTime = o.relativeTime;
  fileFrameTime->m_nCamState = 4;
  autoSeq = new CAutoSeqSettingPage(this);
  autoSeq->autoStart = options.zelo.autoSeq;
  autoSeq->count = options.zelo.autoSeqCount;
  autoSeq->allRanges = options.zelo.allRange;
  logSave = new CLogSavePage(this);
  logSave->days = options.zelo.logSaveDays;
  if (!e.jdGuiCompat) {
    connectType = new CConnectTypePage(this);
    connectType->qvType = o.connectQvType;
    connectType->jdType = o.connectJdType;
  }
  sync = new CSyncSettingPage(true, 0, this);
  expTiming = new CExpTimingSettingPage(true, 0, this);
  expTiming->syncPage = sync;
  cameraFrameTime = new CFrameTimeType(kStringCameraFrameTime, 1, 0, this);
  if (e.tumblevoxEnable) {
    tumblevox = new CTumblevoxSettingPage(this);
    tumblevox->folder = options.tumbleVox.saveFolder;
    tumblevox->saveType = options.tumbleVox.convType;
    tumblevox->quality = options.tumbleVox.quality;
  }
  live = new CLiveDispEnablePage(0, options.conversion.fcSave, this);
  live->keepRange = o.pkvdDownloadRange;
  live->downloads = o.multiDlCnt;
  live->openAfter = options.zelo.dloadedOpen;
  if (!e.jdGuiCompat) {
    inputSignal = new CInputSignalSettingPage(0, this);
    inputSignal->m_password = options.userSettingPassword;
    osd = new COsdSettingPage(0, this);
    warning = new CWarningDispSettingPage(0, this);
    warning->sound = o.warningSoundEnable;
    warning->window = o.warningTimelyDisp;
  }
  others = new COptionOthersPage(this);
  others->imgProtect = o.imgProtect;
  others->humanErrorEnable = e.humanErrorEnable;
  others->commentAlarm = o.warnCommentEdit;
  others->shortcutKey = o.shortcutKey;
  others->measurement = o.measurement;
  others->rgbMatrix = options.conversion.rgbMatrix;
  // The camera pages: disabled without cameras, the common camera state, the sheet.
  for (CCommonBasePage* page : std::initializer_list<CCommonBasePage*>{sync, expTiming, cameraFrameTime, live,
                                                                         inputSignal, osd, warning}) {
    if (!page) continue;
    page->m_bDisabled = !m_bCamerasConnected;
    page->m_nCamState = m_nCamState;
  }
  for (CCommonBasePage* page : std::initializer_list<CCommonBasePage*>{sync, expTiming, cameraFrameTime, live, inputSignal,
                                                                         osd, warning, fileFrameTime, others}) {
    if (page) page->m_pSheet = this;
  }
  if (inputSignal) {
    inputSignal->offerAnyBoth = e.bar && !e.bar->Qv8AndV6Docs().empty();
  }
  AddPage(modeChange, option_page::kModeChange);
  AddPage(folders, option_page::kFolder);
  AddPage(fcType, option_page::kFcType, Q(options_detail::FcTypeCaption(*fcType)));
  AddPage(autoFcv, option_page::kAutoFcv);
  AddPage(convertType, option_page::kConvertType);
  AddPage(fileFrameTime, option_page::kFileFrameTime);
  AddPage(autoSeq, option_page::kAutoSeq);
  AddPage(logSave, option_page::kLogSave);
  AddPage(connectType, option_page::kConnectType);
  AddPage(sync, option_page::kSync, tr("Synchronous Setting"));
  AddPage(expTiming, option_page::kExpTiming, tr("Exposure Timing"));
  AddPage(cameraFrameTime, option_page::kCameraFrameTime);
  AddPage(tumblevox, option_page::kTumblevox);
  AddPage(live, option_page::kLive, tr("Live image Disp/Download"));
  AddPage(inputSignal, option_page::kInputSignal, tr("I/O Signal"));
  AddPage(osd, option_page::kOsd, tr("QV Video Disp"));
  AddPage(warning, option_page::kWarning, tr("QV Warning Disp"));
  AddPage(others, option_page::kOthers, tr("MISC"));
}

bool COptionPropertySheet::OnInitDialog() {
  if (tumblevox) tumblevox->suppress = true;
  if (folders) folders->suppress = true;
  COptionPropertySheetBase::OnInitDialog();
  ActivateStartPage(m_nStartPageId);
  if (tumblevox) tumblevox->suppress = false;
  if (folders) folders->suppress = false;
  return true;
}

CCamConnectSettingSheet::CCamConnectSettingSheet(const QString& caption, QWidget* parent, int startPageId,
                                                 const OptionSheetEnv& env, AppOptions& appOptions)
    : COptionPropertySheetBase(caption, parent, startPageId, env), options(appOptions) {}

CCamConnectSettingSheet::~CCamConnectSettingSheet() = default;

void CCamConnectSettingSheet::BuildPages() {
  const ZeloSettings& z = options.zelo;
  const OptionSettings& o = options.option;
  connection = new CConnectionSettingPage(this);
  if (env_.workingConnectSwitch) *env_.workingConnectSwitch = o.connectParamSet && !env_.connectFromList ? 1 : 0;
  sync = new CSyncSettingPage(false, 1, this);
  sync->qvTime = z.qvSyncTime;
  sync->jdTime = z.jdIrigUse ? 1 : 0;
  sync->qvSync = z.qvSyncSignal;
  sync->jdSync = z.jdSyncSignal;
  sync->qvEstView = z.qvSyncTimeEstView;
  if (!env_.jdGuiCompat) {
    inputSignal = new CInputSignalSettingPage(1, this);
    inputSignal->m_signalSet = options.ioSignal;
    inputSignal->m_password = options.userSettingPassword;
    osd = new COsdSettingPage(1, this);
    osd->display = options.osd.display;
    osd->displayMode = options.osd.displayMode;
    osd->frameCount = options.osd.frameCount;
    osd->cafm = options.osd.cafm;
    osd->dateTime = options.osd.iboxDateTime;
    osd->relTime = options.osd.relTime;
    warning = new CWarningDispSettingPage(1, this);
    warning->SetWarningMask(o.warningDisp);
    warning->sound = o.warningSoundEnable;
  }
  expTiming = new CExpTimingSettingPage(false, 1, this);
  expTiming->qvTiming = o.qvExpTiming;
  expTiming->jdTiming = o.jdExpTiming;
  expTiming->wFrame = static_cast<unsigned char>(z.qvWFrame);
  expTiming->wFrameSel = static_cast<unsigned char>(z.qvWFrmSel);
  expTiming->syncPage = sync;
  frameTime = new CFrameTimeType(kStringCameraFrameTime, 2, 1, this);
  frameTime->irig = z.jdIrigUse;
  frameTime->frameTime = o.camFrameTime;
  frameTime->timeStamp = o.timeStamp;
  live = new CLiveDispEnablePage(1, options.conversion.fcSave, this);
  live->live = options.liveEnableStored ? 1 : 0;
  live->keepRange = o.pkvdDownloadRange ? 1 : 0;
  for (CCommonBasePage* page : std::initializer_list<CCommonBasePage*>{connection, sync, expTiming, frameTime, live,
                                                                         inputSignal, osd, warning}) {
    if (page) page->m_pSheet = this;
  }
  AddPage(connection, 0);
  AddPage(sync, 2, tr("Synchronous Setting"));
  AddPage(expTiming, 4, tr("Exposure Timing"));
  AddPage(frameTime, 3);
  AddPage(live, 7, tr("Live image Disp/Download"));
  AddPage(inputSignal, 1, tr("I/O Signal"));
  AddPage(osd, 5, tr("QV Video Disp"));
  AddPage(warning, 6, tr("QV Warning Disp"));
}

bool CCamConnectSettingSheet::OnInitDialog() {
  COptionPropertySheetBase::OnInitDialog();
  ActivateStartPage(m_nStartPageId);
  return true;
}

int CCamConnectSettingSheet::DoModal() {
  const int result = COptionPropertySheetBase::DoModal();
  if (result == kIdOk) StorePages();
  return result;
}

void CCamConnectSettingSheet::StorePages() {
  ZeloSettings& z = options.zelo;
  OptionSettings& o = options.option;
  if (connection && env_.workingConnectSwitch) o.connectParamSet = *env_.workingConnectSwitch;
  o.timeStamp = frameTime->timeStamp;
  o.camFrameTime = frameTime->frameTime;
  options.liveEnableStored = live->live;
  o.pkvdDownloadRange = live->keepRange;
  auto storeJd = [&] {
    if (sync->jdTime >= 0) z.jdIrigUse = sync->jdTime == 1 ? 1 : 0;
  };
  if (env_.jdGuiCompat) {
    o.jdExpTiming = expTiming->jdTiming;
    if (sync) {
      storeJd();
      z.jdSyncSignal = z.jdIrigUse ? 1 : sync->jdSync;
    }
    return;
  }
  z.qvSyncTime = sync->qvTime;
  storeJd();
  z.qvSyncSignal = sync->qvSync;
  z.jdSyncSignal = sync->jdSync;
  z.qvSyncTimeEstView = sync->qvEstView;
  options.ioSignal = inputSignal->m_signalSet;
  o.qvExpTiming = expTiming->qvTiming;
  o.jdExpTiming = expTiming->jdTiming;
  z.qvWFrame = expTiming->wFrame;
  z.qvWFrmSel = expTiming->wFrameSel;
  options.osd.display = osd->display;
  options.osd.displayMode = osd->displayMode;
  options.osd.frameCount = osd->frameCount;
  options.osd.cafm = osd->cafm;
  options.osd.iboxDateTime = osd->dateTime;
  options.osd.relTime = osd->relTime;
  o.warningDisp = warning->GetWarningMask();
  o.warningSoundEnable = warning->sound;
}

}  // namespace pelmora
