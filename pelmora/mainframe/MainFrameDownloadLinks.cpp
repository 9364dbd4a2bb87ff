#include "pelmora/mainframe/MainFrameDownloadLinks.h"

#include <QFileDialog>
#include <QPointer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/CommandBindings.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarAutoDlDialog.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/filedialogs/LuvexFileSaveDlg.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/mainframe/AutoDownloadCommand.h"
#include "pelmora/mainframe/DataCartridgeImport.h"
#include "pelmora/mainframe/DownloadJobWindow.h"
#include "pelmora/pkvddoc/doc/ConvertedOutputs.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/UserFolders.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr const char* kMfdLinksName = "MainFrameDownloadLinks";

// "|"-separated filter pairs ("Text|*.ext|...||") as the file dialogs' name filters.
QStringList MfdNameFilters(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(';', ' ');
    out << parts[i] + " (" + pattern + ")";
  }
  return out;
}

// The Auto Download settings dialog's owner bar: the control bar's answers.
class MfdOwnerBar : public IContDownloadBar {
 public:
  explicit MfdOwnerBar(CZeloBar& bar) : bar_(bar) {}
  bool HasWaveAddins() override { return bar_.HasAddins(); }
  bool IsWaveAcqInUse() override { return bar_.IsAcqInUse(); }
  bool HasNoWaveform() override { return bar_.HasNoWaveform(); }
  bool SaveWholeWave(const std::string& path) override { return bar_.SaveWholeWave(path); }
  bool CheckWaveFileName(const std::string& path) override { return bar_.CheckWaveFileName(path) == 1; }
  void SetDownloadName(const std::string& name) override { bar_.SetDownloadName(name); }
  void RenewSceneFileNames() override { bar_.RenameScenes(); }
  const std::vector<SceneParam>* SceneList() override { return &bar_.SceneList(); }

 private:
  CZeloBar& bar_;
};

// A job's range frame of a document position (the running numbers over several blocks).
int32_t MfdJobFrame(const CLuvexDoc& doc, const FramePos& pos) {
  const SBILIST& blocks = doc.blockList;
  if (!blocks.HasBlocks() || blocks.GetCount() < 2) return pos.frame;
  const SBIITEM* block = blocks.FindBlock(pos.block);
  return block ? block->recStart + pos.frame : pos.frame;
}

AppOptions* MfdOptions(const CDocManager& manager) { return manager.Options(); }

}  // namespace

bool CMainFrameContDownload::IsBusy() { return frame_ && frame_->IsBusy(); }

void CMainFrameContDownload::ClearAutoConv() {
  if (withPlan_)
    conversion_.ClearConversionSetB();
  else
    conversion_.ClearConversionSetA();
}

void CMainFrameContDownload::SetAutoConvPlan(const ContFCParams& plan) {
  if (withPlan_)
    conversion_.SetConversionSetB(plan);
  else
    conversion_.SetConversionSetA(plan);
}

bool CMainFrameContDownload::IsAutoViewOn() {
  CMainFrameDownloadLinks* links = frame_ ? CMainFrameDownloadLinks::Of(*frame_) : nullptr;
  return links && AnyAutoDownloadOn(links->AutoDownloadDocs());
}

CMainFrameDownloadLinks::CMainFrameDownloadLinks(CDocManager& manager, CMainFrame& frame)
    : QObject(&frame),
      manager_(manager),
      frame_(frame),
      conversion_(std::make_unique<CDownloadConversion>(DownloadConversionHosts{})),
      planFrame_(*conversion_, true, &frame),
      singleFrame_(*conversion_, false, &frame),
      bar_(frame.ZeloBar()) {
  setObjectName(kMfdLinksName);
  DownloadConversionHosts& h = conversion_->Hosts();
  h.openDocuments = [this] { return manager_.AllDocuments(); };
  h.conversionTarget = [this]() -> CLuvexDoc* {
    CZeloBar* bar = Bar();
    return bar ? bar->TakePendingDoc() : nullptr;
  };
  h.listedInCameraList = [this](CLuvexDoc* doc) {
    std::vector<CLuvexDoc*> rows;
    CameraListBar* list = frame_.CamCtrl();
    if (list && list->GetRowDocuments(rows)) return std::find(rows.begin(), rows.end(), doc) != rows.end();
    // Without rows of its own the list shows the bar's camera documents.
    std::vector<CDevCtlDoc*> docs;
    if (CZeloBar* bar = Bar()) bar->GetCameraDocs(docs);
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
  };
  h.convertInPlace = [this](FCParam& job, CLuvexDoc& doc, const FramePos& begin, const FramePos& end) {
    auto* pkvd = dynamic_cast<CPkvdDoc*>(&doc);
    if (pkvd == nullptr) return false;
    job.SetRangeBeginFrame(MfdJobFrame(doc, begin));
    job.SetRangeEndFrame(MfdJobFrame(doc, end));
    PkvdJobDocument source(*pkvd);
    MainFrameConvertingHost host(&frame_, MfdOptions(manager_));
    BindConvertedOutputs(host);
    return source.ConvertJob(job, host) == 1;
  };
  h.closeAfterConversion = [this] {
    const AppOptions* o = MfdOptions(manager_);
    return o && o->option.closeConvPkvd != 0;
  };
  h.closeDocument = [](CLuvexDoc& doc) { doc.OnCloseDocument(); };
  // The jobs go to the camera list bar's job list, which the window runs.
  h.createJobWindow = [this](const ContFCParams& jobs, const std::vector<CLuvexDoc*>& bound) {
    CListConversion* list = ListConversionOf(frame_);
    if (list == nullptr) return std::unique_ptr<IConversionJobWindow>();
    list->SetContFcParams(jobs);
    CZeloBar* bar = Bar();
    QWidget* parent = bar && bar->BusyWindow() && bar->BusyWindow()->isVisible() ? bar->BusyWindow() : &frame_;
    return std::unique_ptr<IConversionJobWindow>(std::make_unique<CDownloadJobWindow>(list->JobList(), bound, &frame_, parent));
  };
  h.showError = [this](int id) { pw::messageBox(LoadString(id), {}, pw::MB_OK | pw::MB_ICONERROR, &frame_); };
  // The camera list's own job window: the conversion of the open recordings while it runs.
  h.cameraListJobWindow = [this]() -> IConversionJobWindow* {
    CListConversion* list = ListConversionOf(frame_);
    CFormatConvDlg* dialog = list ? list->RunningDialog() : nullptr;
    listJobWindow_.Bind(dialog);
    return dialog ? &listJobWindow_ : nullptr;
  };
  JoinBar();
}

CMainFrameDownloadLinks::~CMainFrameDownloadLinks() {
  if (CZeloBar* bar = Bar()) {
    bar->downloadFrame = nullptr;
    bar->startAutoConversion = nullptr;
    bar->bindDownloadedFile = nullptr;
    bar->createAutoDownloadDlg = nullptr;
  }
}

CMainFrameDownloadLinks* CMainFrameDownloadLinks::Of(CMainFrame& frame) {
  return frame.findChild<CMainFrameDownloadLinks*>(kMfdLinksName, Qt::FindDirectChildrenOnly);
}

CZeloBar* CMainFrameDownloadLinks::Bar() const { return dynamic_cast<CZeloBar*>(bar_.data()); }

void CMainFrameDownloadLinks::JoinBar() {
  CZeloBar* bar = Bar();
  if (bar == nullptr) return;
  bar->downloadFrame = &singleFrame_;
  bar->startAutoConversion = [this] { StartAutoConversion(); };
  bar->bindDownloadedFile = [this](CDevCtlDoc& doc, int node, const std::string& path) {
    conversion_->BindDownloadedFile(doc, node, path);
  };
  bar->createAutoDownloadDlg = [this, bar](ContDownloadParam& plan) {
    return MakeAutoDownloadDialog(*bar, plan, &planFrame_);
  };
}

std::vector<CDevCtlDoc*> CMainFrameDownloadLinks::AutoDownloadDocs() const {
  std::vector<CDevCtlDoc*> docs;
  if (CZeloBar* bar = Bar()) {
    bar->GetQvDocs(docs);
    bar->GetWkDocs(docs);
  }
  return docs;
}

void CMainFrameDownloadLinks::StartAutoConversion() {
  CZeloBar* bar = Bar();
  // A download of one camera with its own file has no plan; the others ran the dialog's plan.
  conversion_->RunConversionAfterDownload(bar != nullptr && !bar->IsSingleSceneDownload());
}

void CMainFrameDownloadLinks::OnAutoDownload() {
  CZeloBar* bar = Bar();
  AppOptions* options = MfdOptions(manager_);
  if (options == nullptr) return;
  AutoDownloadHosts h;
  h.isOn = [options] { return options->zelo.autoDload != 0; };
  h.setOn = [options](bool on) { options->zelo.autoDload = on ? 1 : 0; };
  // Without the camera bar there is nothing to plan; the switch still goes off.
  if (bar == nullptr) {
    RunAutoDownloadCommand(h);
    return;
  }
  h.buildPlan = [bar](ContDownloadParam& plan) {
    std::vector<CDevCtlDoc*> docs, connected;
    bar->GetCameraDocs(docs);
    for (CDevCtlDoc* doc : docs) {
      if (doc && doc->IsCameraConnected()) connected.push_back(doc);
    }
    bar->BuildScenesFromDocuments(connected, plan, 0);
    std::string& name = *bar->GetDownloadName();
    if (std::string next = MakeUniqueFileName(CurrentSceneDefaults().downloadFolder, name, *bar->GetDownloadExt());
        !next.empty())
      bar->SetDownloadName(next);
    plan.SetNamePrefix(*bar->GetDownloadName());
    return plan.GetSceneCount() > 0;
  };
  h.showDialog = [options] { return options->program.dlDispType != 0; };
  h.runSettingsDialog = [this, bar](ContDownloadParam& plan) {
    MfdOwnerBar owner(*bar);
    CContDownloadDlg dialog(&plan, &owner, &planFrame_, &frame_);
    dialog.SetPrefixAndExtension(*bar->GetDownloadName(), *bar->GetDownloadExt());
    dialog.SetSettingsMode(true);
    dialog.SetSettingsCaption(true);
    return dialog.DoModal() == pw::IDOK;
  };
  // Without the dialog the bar settles the plan itself, as a download of its first camera in
  // Auto Download mode (its save dialog with the Auto Download range, and the Auto View
  // question); it tells the user why it refuses.
  h.checkPlan = [bar](ContDownloadParam& plan) {
    constexpr int kMfdAutoDownloadMode = 1;
    const int ready = bar->prepareDownload ? bar->prepareDownload(plan, kMfdAutoDownloadMode)
                                           : bar->PrepareDownload(plan, kMfdAutoDownloadMode);
    return ready == 1;
  };
  h.arm = [bar](const ContDownloadParam& plan) { bar->SetSceneList(plan.scenes); };
  // Auto View cannot run beside the automatic download (the dialog asked before it accepted):
  // every camera's Auto View goes to "OFF".
  h.resetAutoDownloadText = [this] {
    if (auto* application = dynamic_cast<CApplicationCommands*>(manager_.ApplicationCommands()))
      application->SetAutoView("OFF");
  };
  RunAutoDownloadCommand(h);
}

void CMainFrameDownloadLinks::OnOpenDataCartridge() {
  AppOptions* options = MfdOptions(manager_);
  DataCartridgeHosts h;
  h.lastCartridge = [options] { return options ? options->option.dataCartridge : std::string(); };
  h.storeLastCartridge = [options](const std::string& folder) {
    if (options) options->option.dataCartridge = folder;
  };
  h.saveFolder = [options] {
    if (!options) return std::string();
    return options->option.rootFolder.empty() ? options->dataFolder : options->option.rootFolder;
  };
  h.createServer = [](CCifToJdPkvdDriver& driver) { return driver.CreateDispatch(); };
  h.chooseCartridge = [this](const std::string& filter, const std::string& name, const std::string& folder,
                             std::string& path) {
    const QString chosen = QFileDialog::getOpenFileName(&frame_, QString(), QString::fromStdString(folder + "/" + name),
                                                        MfdNameFilters(filter).join(";;"));
    path = chosen.toStdString();
    return !chosen.isEmpty();
  };
  h.chooseRecordedFile = [this](const std::string& filter, const std::string& name, const std::string& extension,
                                const std::string& folder, std::string& path) {
    CLuvexFileSaveDlg dialog(extension, name, filter, &frame_);
    dialog.initialDir = folder;
    if (dialog.DoModal() != pw::IDOK) return false;
    path = dialog.GetPathName();
    return !path.empty();
  };
  h.openDocument = [this](const std::string& path) { return manager_.OpenDocumentFile(path); };
  h.showMessage = [this](const std::string& text) { pw::messageBox(text, {}, pw::MB_OK, &frame_); };
  h.showFinished = [this](const std::string& text) {
    pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONINFORMATION, &frame_);
  };
  h.beginWaitCursor = [this] { frame_.BeginWaitCursor(); };
  h.endWaitCursor = [this] { frame_.EndWaitCursor(); };
  h.enableMainWindow = [this] { frame_.setEnabled(true); };
  RunOpenDataCartridge(h);
}

CMainFrameDownloadLinks* AttachDownloadLinksToMainFrame(CDocManager& manager, CMainFrame& frame) {
  auto* links = new CMainFrameDownloadLinks(manager, frame);
  const QPointer<CMainFrameDownloadLinks> live(links);
  if (auto* commands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands())) {
    commands->autoDownload = [live] {
      if (live) live->OnAutoDownload();
    };
    commands->autoDownloadOn = [&manager] {
      const AppOptions* o = manager.Options();
      return o && o->zelo.autoDload != 0;
    };
    // A recording refused at the open-file limit: the job windows take the notice and show it
    // at once, so the refusal is never left untold (nothing else asks them to show it).
    commands->markOpenLimitReached = [live](int flag) {
      if (!live) return false;
      CDownloadConversion& conversion = live->Conversion();
      const bool taken = conversion.MarkOpenLimitReached(flag);
      if (taken) conversion.ShowOpenLimitNotices();
      return taken;
    };
  }
  if (auto* application = dynamic_cast<CApplicationCommands*>(manager.ApplicationCommands())) {
    application->openDataCartridge = [live] {
      if (live) live->OnOpenDataCartridge();
    };
    // Auto View taken over Auto Download: the frame's Auto Download switch (32825) goes off.
    application->switchAutoDownloadOff = [&manager] {
      if (AppOptions* o = manager.Options()) o->zelo.autoDload = 0;
    };
  }
  return links;
}

void SeedSceneDefaults(const AppOptions& options) {
  SceneDefaults& defaults = CurrentSceneDefaults();
  defaults.downloadFolder = options.option.rootFolder.empty() ? options.dataFolder : options.option.rootFolder;
  // The user's data folder is made the first time downloads go there; a folder the options name
  // is the user's to make.
  if (defaults.downloadFolder == options.dataFolder) ulvo::MakeFolderTree(options.dataFolder);
  defaults.convType = options.conversion.fcSave;
}

void RegisterMainFrameDownloadLinks() {
  // The older-recorder import server of "Open Data Cartridge", registered from the library
  // beside the program when this machine lacks it.
  platform::com::ensureServerRegistered(kCifToJdPkvdProgId, "CifToJdPkvd.so");
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    if (CDocManager* manager = CDocManager::Get()) {
      // The options have been read by now: the downloads start from their folder and type.
      if (const AppOptions* options = MfdOptions(*manager)) SeedSceneDefaults(*options);
      AttachDownloadLinksToMainFrame(*manager, frame);
    }
  });
  // The control bar's scenes reach the main frame's conversion after the download.
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    hosts.registerConversionScene = [](CDevCtlDoc& doc, const SceneParam& scene) {
      CMainFrame* frame = GetMainFrame();
      if (CMainFrameDownloadLinks* links = frame ? CMainFrameDownloadLinks::Of(*frame) : nullptr)
        links->Conversion().RegisterConversionScene(doc, scene);
    };
  });
}

}  // namespace pelmora
