#include "pelmora/app/wiring/OpenCameraProgram.h"

#include <QMdiArea>
#include <QObject>
#include <QTimer>

#include "common/camctl/ZeloManage.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CamSelSettings.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/camsel/NetworkPreCheck.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/com/activation.h"

namespace pelmora {

namespace {

std::unique_ptr<COpenCameraProgram>& OpenCameraSlot() {
  static std::unique_ptr<COpenCameraProgram> program;
  return program;
}

const ModeColorMap& RunningModeColours() {
  static const ModeColorMap none;
  const CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->options.modeColors : none;
}

std::string RunningOptionsPath() {
  const CQuorvelApp* app = CQuorvelApp::Get();
  return app ? app->options.optionsPath : std::string();
}

CZeloV5Manage* V5ManagerOf(CZeloBar* bar) {
  return bar && bar->V5Ctl() ? dynamic_cast<CZeloV5Manage*>(bar->V5Ctl()->Manager()) : nullptr;
}

CZeloV6Manage* V6ManagerOf(CZeloBar* bar) {
  return bar && bar->V6Ctl() ? dynamic_cast<CZeloV6Manage*>(bar->V6Ctl()->Manager()) : nullptr;
}

// The automatic sequence at start-up: its cameras open in documents of their templates and
// connect without asking; its log stays with the sequence service it wraps.
class OpenCameraAutoSequence final : public IAutoSequence {
 public:
  explicit OpenCameraAutoSequence(std::shared_ptr<IAutoSequence> inner) : inner_(std::move(inner)) {}
  bool OpenLog(const std::string& saveFolder) override { return inner_ && inner_->OpenLog(saveFolder); }
  void WriteCameraList(const CAutoConnectParam& list) override {
    if (inner_) inner_->WriteCameraList(list);
  }
  void ConnectCameras(const CAutoConnectParam& list) override {
    if (inner_) inner_->ConnectCameras(list);
    if (COpenCameraProgram* program = CurrentOpenCamera()) program->Search().ConnectAutoSequenceCameras(list.entries);
  }
  void CloseLog() override {
    if (inner_) inner_->CloseLog();
  }

 private:
  std::shared_ptr<IAutoSequence> inner_;
};

}  // namespace

COpenCameraProgram::COpenCameraProgram(CMainFrame& frame, CDocManager& manager, OpenCameraProgramHooks hooks)
    : frame_(frame),
      manager_(manager),
      hooks_(std::move(hooks)),
      documents_(manager, RunningModeColours, RunningOptionsPath()),
      search_(std::make_unique<CCameraSearch>(MakeSearchHooks())) {}

COpenCameraProgram::~COpenCameraProgram() = default;

CZeloBar* COpenCameraProgram::Bar() const { return dynamic_cast<CZeloBar*>(frame_.ZeloBar()); }

CamSelSettings COpenCameraProgram::Settings() const {
  return hooks_.settings ? hooks_.settings() : CurrentCamSelSettings();
}

void COpenCameraProgram::OnBarSearchEnded(bool qv) {
  if (!qv) return;
  std::vector<CZeloV5Device> found;
  if (CZeloV5Manage* v5 = V5ManagerOf(Bar())) found = v5->FoundDevices();
  search_->OnV5SearchResult(found);
}

CameraSearchHooks COpenCameraProgram::MakeSearchHooks() {
  CameraSearchHooks h;
  h.checkNetwork = [this] { return hooks_.checkNetwork ? hooks_.checkNetwork() : CheckNetworkSettings(&frame_, Settings()); };
  h.anyCameraConnected = [this] { return frame_.ZeloBar() && frame_.ZeloBar()->HasConnectedCameras(); };
  h.unsavedDataCancelled = [this] {
    const bool cancelled = manager_.checkUnsavedCameraData && manager_.checkUnsavedCameraData();
    // The user's OK covers this Open Camera only. Nothing on its way asks again (the close of
    // the connected cameras, the search, the selection, the close of the camera documents), so
    // the answer is spent here: the next exit, Close All or detach asks about what is unsaved then.
    frame_.closeCheckAcknowledged = false;
    return cancelled;
  };
  h.enableDialogBar = [this](bool enable) {
    if (CameraListBar* list = frame_.CamCtrl()) list->setEnabled(enable);
  };
  h.closeCamerasThenSearch = [this] {
    // The bar starts the search itself once its last camera has gone.
    if (CZeloBar* bar = Bar()) {
      bar->SetSearchRequest(true);
      bar->DisconnectAll();
    }
  };
  h.showMessage = [this](const std::string& text) {
    frame_.ShowMessage(text, &frame_);
    frame_.ShowMessageWindow();
  };
  h.closeMessageWindow = [this] { frame_.CloseMessageWindow(); };
  h.startSearchTimer = [this] {
    if (CZeloBar* bar = Bar()) bar->StartQvSearchTimer();
  };
  h.stopSearchTimer = [this] {
    if (CZeloBar* bar = Bar()) bar->StopQvSearchTimer();
  };
  h.startV5Search = [this] {
    CZeloV5Manage* v5 = V5ManagerOf(Bar());
    return v5 ? v5->FindAndConnect(kServerSearchConnectionType) : 2;
  };
  h.v5FoundAtOnce = [this] {
    CZeloV5Manage* v5 = V5ManagerOf(Bar());
    return v5 ? v5->FoundDevices() : std::vector<CZeloV5Device>();
  };
  h.searchV6 = [this] {
    std::vector<CZeloV6Device> found;
    CZeloBar* bar = Bar();
    if (CZeloV6Manage* v6 = V6ManagerOf(bar)) {
      v6->FindDevices(kServerSearchConnectionType, found);
      // The bar's connection of the opened cameras goes by what the search found.
      bar->SetWkFoundDevices(found);
    }
    return found;
  };
  h.post = [this](std::function<void()> call) { QTimer::singleShot(0, &frame_, std::move(call)); };
  h.runSelection = [this](const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6,
                          CTormavexJdTbl& table) {
    // The discovery server ships beside the program; registered from there when missing.
    platform::com::ensureServerRegistered(CCameraSelect::kDiscoveryProgId, "FindKelv.so");
    CCameraSelect dialog(&frame_, Settings());
    dialog.SetFoundDevices(v5, v6);
    dialog.SetTable(CTormavexJdTbl());
    dialog.onAccepted = [this] { CMainFrame::EnableSystemClose(&frame_, false); };
    if (hooks_.prepareSelection) hooks_.prepareSelection(dialog);
    if (dialog.DoModal() != 1) return false;
    dialog.GetTable(table);
    return true;
  };
  h.barExists = [this] { return Bar() != nullptr; };
  h.resumeBar = [this] {
    if (CZeloBar* bar = Bar()) bar->LockCameraControls(true, true);
  };
  h.anyCameraDocumentOpen = [this] {
    return manager_.IsV4DocOpen() || manager_.IsQVDocOpen() || manager_.IsWK1DocOpen() || manager_.IsZeloDocOpen();
  };
  h.closeCameraDocuments = [this] {
    if (manager_.closeCameraDocuments) {
      manager_.closeCameraDocuments();
      return;
    }
    for (int index = kTmplV4; index <= kTmplZelo; ++index)
      if (CDocTemplate* docTemplate = manager_.GetTemplate(index); docTemplate && manager_.IndexOfTemplate(docTemplate) == index)
        manager_.CloseTemplateDocuments(docTemplate);
  };
  h.openCameraDocument = [this](int templateIndex, const CTormavexJdtblParam& entry) {
    return documents_.OpenCameraDoc(templateIndex, entry);
  };
  h.addToBar = [this](CDevCtlDoc& doc) {
    CZeloBar* bar = Bar();
    if (bar == nullptr) return;
    // Each document of a batch under its own number; the connection renumbers them by camera.
    doc.m_nNode = ++nextNode_;
    bar->AddCameraDoc(&doc);
  };
  h.batch = [this](bool begin) {
    QMdiArea* area = frame_.MdiArea();
    if (begin) {
      nextNode_ = 0;
      frame_.BeginWaitCursor();
      if (area) area->setUpdatesEnabled(false);
      return;
    }
    if (area) area->setUpdatesEnabled(true);
    frame_.EndWaitCursor();
    frame_.update();
  };
  h.updateDocStates = [this] {
    if (CZeloBar* bar = Bar()) bar->UpdateDocStates(nullptr);
  };
  h.connectCameras = [this](int flag) {
    if (CZeloBar* bar = Bar()) bar->Connect(flag);
  };
  h.sortCameraList = [this] {
    if (manager_.resortDocumentList) manager_.resortDocumentList(kSortAfterOpen);
  };
  return h;
}

COpenCameraProgram* CurrentOpenCamera() { return OpenCameraSlot().get(); }

COpenCameraProgram& AttachOpenCamera(CMainFrame& frame, CDocManager& manager, OpenCameraProgramHooks hooks) {
  auto& slot = OpenCameraSlot();
  slot = std::make_unique<COpenCameraProgram>(frame, manager, std::move(hooks));
  COpenCameraProgram* attached = slot.get();
  // It goes with its frame.
  QObject::connect(&frame, &QObject::destroyed, [attached] {
    if (OpenCameraSlot().get() == attached) OpenCameraSlot().reset();
  });
  // A camera document that closes leaves the bar's lists, which would otherwise keep it (the
  // next Open Camera closes the camera documents and the bar then reads the freed ones). The
  // BB/SensorGain window bound to it closes too: it cannot be unbound, and its refresh, gain
  // choice and BB button would reach the freed document. A file opened from a download that
  // closes is forgotten as the one opened last and in the cameras' download records.
  auto closing = manager.documentClosing;
  manager.documentClosing = [closing, framePtr = &frame](CDocument* document) {
    if (closing) closing(document);
    if (OpenCameraSlot() == nullptr) return;
    if (ISensorGainWindow* window = framePtr->SensorGainWindow(); window && window->Document() == document)
      framePtr->CloseSensorGainWindow();
    auto* bar = dynamic_cast<CZeloBar*>(framePtr->ZeloBar());
    if (bar == nullptr) return;
    if (auto* doc = dynamic_cast<CDevCtlDoc*>(document)) bar->UnregisterCameraDoc(doc);
    if (auto* file = dynamic_cast<CLuvexDoc*>(document)) bar->ForgetOpenedDocument(file);
  };
  if (auto* commands = dynamic_cast<CApplicationCommands*>(manager.ApplicationCommands()))
    commands->openCamera = [] {
      if (COpenCameraProgram* program = CurrentOpenCamera()) program->Search().OnOpenCamera();
    };
  return *attached;
}

void RegisterOpenCamera(OpenCameraProgramHooks hooks) {
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& barHosts) {
    barHosts.startCameraSearch = [] {
      if (COpenCameraProgram* program = CurrentOpenCamera()) program->Search().StartCameraSearch();
    };
    barHosts.cameraSearchEnded = [](bool qv, const std::vector<std::array<std::string, 3>>&) {
      if (COpenCameraProgram* program = CurrentOpenCamera()) program->OnBarSearchEnded(qv);
    };
    barHosts.loadCameraTable = [](CTormavexJdTbl& table) { return table.Load(CurrentCamSelSettings().cameraTablePath); };
  });
  if (!std::dynamic_pointer_cast<OpenCameraAutoSequence>(services.autoSequence))
    services.autoSequence = std::make_shared<OpenCameraAutoSequence>(services.autoSequence);
  services.WhenMainFrameCreated([hooks](CMainFrame& frame) {
    if (CDocManager* manager = CDocManager::Get()) AttachOpenCamera(frame, *manager, hooks);
  });
}

}  // namespace pelmora
