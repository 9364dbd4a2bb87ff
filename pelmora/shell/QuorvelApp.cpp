#include "pelmora/shell/QuorvelApp.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

#include "common/ActivityLogCleanup.h"
#include "common/camctl/CamCtlTexts.h"
#include "common/DebugLog.h"
#include "common/registry_settings.h"
#include "pelmora/camparam/PropertyDebug.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/SingleInstance.h"
#include "pelmora/shell/StateTexts.h"
#include "pelmora/shell/ProgramIcon.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/UserFolders.h"
#include "platform/dynlib/dynlib.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

// A request to open a file waits this long before the file opens.
constexpr int kOpenDelayMs = 200;
constexpr int kCategoryAutoSequence = 4312;
constexpr int kUncompressedCodecString = 30;  // "(uncompress)"

[[noreturn]] void OutOfMemory() { throw std::bad_alloc(); }

std::string ReplaceLineBreaks(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// The error log's category of a failure notice: by its icon.
const char* NoticeCategory(pw::UINT style) {
  switch (style & pw::MB_ICONMASK) {
    case pw::MB_ICONERROR: return "Error";
    case pw::MB_ICONWARNING: return "Warning";
    default: return "Notice";
  }
}

// Set while a box is shown whose failure the caller writes to the error log in its own words.
thread_local bool g_callerLogsBox = false;

}  // namespace

bool IsStartupSuperimposeImageName(const std::string& path) {
  if (path.size() < 3) return false;
  const std::string tail = path.substr(path.size() - 3);
  return tail == "bmp" || tail == "BMP" || tail == "jpg" || tail == "JPG";
}

CQuorvelApp::CQuorvelApp(int& argc, char** argv, StartupConfig config)
    : QApplication(argc, argv), config_(std::move(config)) {
  std::set_new_handler(&OutOfMemory);
  setApplicationName(QStringLiteral("Pelmora"));
  if (config_.programFolder.empty() || config_.programName.empty()) {
    std::string folder;
    std::string name;
    if (ulvo::GetModulePathParts(folder, name)) {
      if (config_.programFolder.empty()) config_.programFolder = folder;
      if (config_.programName.empty()) config_.programName = name;
    }
  }
  if (config_.programName.empty()) config_.programName = "Pelmora";
  instanceName = config_.instanceName.empty() ? MakeInstanceName(config_.programName)
                                              : config_.instanceName;
  options.autoSeqFile = "AutoSeq.ini";
}

CQuorvelApp::~CQuorvelApp() { std::set_new_handler(nullptr); }

CQuorvelApp* CQuorvelApp::Get() { return qobject_cast<CQuorvelApp*>(QCoreApplication::instance()); }

std::string CQuorvelApp::MakeInstanceName(const std::string& executableFileName) {
  std::string base = executableFileName;
  if (auto slash = base.find_last_of('/'); slash != std::string::npos) base.erase(0, slash + 1);
  std::string stem = base;
  std::string ext;
  if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) {
    stem = base.substr(0, dot);
    ext = base.substr(dot + 1);
  }
  return base + stem + "multi" + ext;
}

CommandLineRequest CQuorvelApp::ParseCommandLine(const QStringList& arguments) {
  CommandLineRequest request;
  bool otherRequest = false;  // print, print-to, DDE, (un)register, automation
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
      // Every switch of the framework turns the request into "do nothing".
      otherRequest = true;
      continue;
    }
    if (arg.isEmpty()) continue;
    request.files.push_back(QFileInfo(arg).absoluteFilePath().toStdString());
  }
  if (!otherRequest && !request.files.empty()) {
    request.openFile = true;
    request.file = request.files.front();
  }
  return request;
}

void CQuorvelApp::WriteErrorLog(const std::string& category, const std::string& source,
                                const std::string& text) {
  if (!errorLog.Write(category + ", " + source + ", " + text + "\n")) {
    std::fprintf(stderr, "Pelmora: %s, %s, %s\n", category.c_str(), source.c_str(), text.c_str());
  }
}

void CQuorvelApp::ShowError(const std::string& text) {
  pw::messageBox(mainFrame_.get(), text, LoadString(120), pw::MB_OK | pw::MB_ICONERROR);
}

bool CQuorvelApp::InitInstance() {
  // 1. Controls with a face are plain widgets here: nothing to enable.
  // 2. Texts are UTF-8 throughout, so no locale of its own is needed for Japanese.

  // 3. Single instance.
  instance_ = std::make_unique<SingleInstance>(instanceName);
  request_ = ParseCommandLine(arguments());
  if (!instance_->Acquire()) {
    if (!instance_->error().empty()) {
      // The lock cannot be made at all: run without the single-instance guard.
      std::fprintf(stderr, "Pelmora: single instance not ensured: %s\n",
                   instance_->error().c_str());
    } else {
      if (!instance_->Activate(request_.files, config_.handOverTimeoutMs)) {
        std::fprintf(stderr, "Pelmora: the running instance was not activated: %s\n",
                     instance_->error().c_str());
      }
      secondInstance = true;
      return false;
    }
  }
  initialised_ = true;
  pw::installQtSupport();

  // 4. The outside in-process component of the original program served nothing here and is
  //    left out.

  // 5. Texts the options refill.
  frameRateText = "100pps";

  // 6. Registry switch, then the options file.
  humanErrorEnable = ReadHumanErrorSetting();
  OptionsReadHooks hooks;
  hooks.programFolder = config_.programFolder;
  hooks.probeBoard = shellServices().probeBoard;
  // The download conversion's default codec name is string 30, "uncompressed" in the language
  // of the texts.
  hooks.uncompressedCodecName = LoadString(kUncompressedCodecString);
  if (auto& autoConv = shellServices().autoConvParam) {
    hooks.loadAutoConvParam = [this, autoConv](AppOptions& o) {
      autoConvParamLoaded = autoConv->Load(o);
      return autoConvParamLoaded;
    };
  }
  options.ReadOptions(config_.optionsPath, hooks);
  // The user's data folder (the default of every folder option) exists from the first start.
  if (!options.dataFolder.empty()) ulvo::MakeFolderTree(options.dataFolder);
  settings.BuildCamListLayout();
  ApplyOptions();

  // 7. Error log beside the program; every failure the user is told of in a box reaches it.
  errorLog.Open(config_.programFolder);
  pw::setMessageBoxObserver([this](const pw::MessageBoxRequest& box) {
    if (g_callerLogsBox || !pw::isFailureNotice(box.style)) return;
    std::string text = box.text;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    WriteErrorLog(NoticeCategory(box.style), box.caption.empty() ? "Pelmora" : box.caption, ReplaceLineBreaks(text));
  });

  // 8. Image protection.
  imageProtect = (options.option.imgProtect != 0 || humanErrorEnable) ? 1 : 0;

  // 9. Language.
  SetCurrentLanguage(LanguageForOption(options.program.localizationUs, SystemLanguage()));
  // The downloads take string 30 of this language for the uncompressed codec: the name of the
  // other language (the options read before the language was chosen, or a file written by a
  // session in the other language) is put in this one's.
  if (std::string& codec = options.conversion.fcSave.codecName;
      codec == LoadString(kUncompressedCodecString, kLangEnglish) || codec == LoadString(kUncompressedCodecString, kLangJapanese))
    codec = LoadString(kUncompressedCodecString);
  // The toolkit's own texts (file dialogs, message box buttons) in the same language.
  InstallToolkitTranslation(*this, CurrentLanguage());
  // Every window of the program (document windows too) carries the program's icon.
  setWindowIcon(ProgramIcon());
  // The camera controllers' texts come from the string table, in the current language.
  SetCamCtlTextSource([](int id) { return LoadString(id); });

  // 10. The recent-file list belongs to the document framework and comes with it.

  // 11. State texts.
  FillSaveStateTexts();
  FillConvStateTexts();

  // 12. Activity logs.
  CleanActivityLogs();

  // 13-14. Automatic sequence.
  autoConnect.entries.clear();
  if (options.zelo.autoSeq != 0) RunAutoSequencePrerequisites();

  // 15. Document templates.
  templates_.Clear();
  if (shellServices().registerTemplates) shellServices().registerTemplates(templates_);

  // 16. Add-in host table.
  if (auto& host = shellServices().addinHost) host->BuildHostTable();

  // 17. Main frame.
  mainFrame_ = std::make_unique<CMainFrame>(options);
  if (!mainFrame_->Create()) {
    std::fprintf(stderr, "Pelmora: the main frame could not be created\n");
    mainFrame_.reset();
    return false;
  }
  if (const auto& created = shellServices().mainFrameCreated) created(*mainFrame_);

  // 18. Camera servers' registry settings (only with the camera interface in the build).
  if (auto& servers = shellServices().cameraServers) {
    if (!servers->RequireV5Registry() || !servers->RequireV3Registry()) return false;
  }

  // 19. Version of the V5 camera server.
  const std::string v5Version = mainFrame_->ZeloBar()->GetV5VersionText();
  if (!v5Version.empty()) {
    const auto order = platform::dynlib::compareVersions(v5Version, options.zelo.zeloV5CorrespondVer);
    if (order && *order < 0) ShowError(LoadString(241));
  }

  // 20. Add-ins of the add-in folder.
  if (auto& host = shellServices().addinHost; host && !config_.programFolder.empty()) {
    if (host->StartAddins(config_.programFolder + "addins/")) {
      host->ReadGraphSettings(options.optionsPath);
    }
  }

  // 21. Waveform-file add-ins, then the bars without redocking.
  mainFrame_->TakeOverWaveAddins(GetAddinTables(109));
  mainFrame_->ShowControlBars(false);

  // 22. Superimpose image.
  LoadSuperimposeImage();

  // 23. The command line (request_ was read above): only opening a file remains.

  // 24. Show the frame.
  if (config_.show) mainFrame_->showMaximized();

  // 25. Icons of the camera list bar.
  mainFrame_->SetAutoConvIcon(autoConvParamLoaded);

  // 26. From now on a later instance finds this one.
  if (instance_->HoldsLock()) {
    if (!instance_->Listen()) {
      std::fprintf(stderr, "Pelmora: later instances cannot reach this one: %s\n",
                   instance_->error().c_str());
    }
    connect(instance_.get(), &SingleInstance::activationRequested, this,
            &CQuorvelApp::ActivateFromOtherInstance);
    connect(mainFrame_.get(), &CMainFrame::frameClosing, this, [this] {
      disconnect(instance_.get(), &SingleInstance::activationRequested, this, nullptr);
    });
  }

  // 27. Graphics card.
  CheckGraphicsCard();

  // 28. Component versions.
  if (auto& versions = shellServices().versions) {
    const std::string message = versions->CheckAll(*this);
    if (!message.empty()) ShowError(message);
  }

  // 29. Process the command line.
  if (request_.openFile) {
    QThread::msleep(kOpenDelayMs);
    if (!OpenDocumentFile(request_.file)) return false;
  }

  // 30. Cameras of the automatic sequence.
  if (options.zelo.autoSeq != 0) {
    if (auto& seq = shellServices().autoSequence) seq->ConnectCameras(autoConnect);
  }

  // 31. Warning display and the Recording Status window.
  mainFrame_->ZeloBar()->CreateWarningDisp();
  mainFrame_->CreateStateDisplay();

  // 32. Video output.
  if (options.zelo.videoOut != 0) mainFrame_->SetAllVideoOn(true);

  // 33. Active window.
  if (config_.show) mainFrame_->activateWindow();

  // 34. The system timer's resolution needs no request here.
  return true;
}

void CQuorvelApp::RunAutoSequencePrerequisites() {
  std::string saveFolder = options.option.rootFolder.empty() ? options.dataFolder
                                                             : options.option.rootFolder;
  std::error_code ec;
  std::string message;
  if (!saveFolder.empty() && std::filesystem::is_directory(saveFolder, ec)) {
    auto& seq = shellServices().autoSequence;
    if (autoConnect.Load(options.autoSeqFile) && seq && seq->OpenLog(saveFolder)) {
      autoSeqLogOpen_ = true;
      seq->WriteCameraList(autoConnect);
      return;
    }
    message = FormatText(LoadString(662).c_str(), options.autoSeqFile.c_str());
  } else {
    message = LoadString(4313);
  }
  g_callerLogsBox = true;
  pw::messageBox(nullptr, message, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
  g_callerLogsBox = false;
  WriteErrorLog(LoadString(kCategoryAutoSequence), "Pelmora", ReplaceLineBreaks(message));
  autoConnect.entries.clear();
  options.zelo.autoSeq = 0;
}

void CQuorvelApp::LoadSuperimposeImage() {
  superimposeImageLoaded = false;
  const auto& create = shellServices().createSuperimposeImage;
  if (!create) return;
  try {
    superimposeImage_ = create();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Pelmora: no superimpose image: %s\n", e.what());
    superimposeImage_.reset();
    return;
  }
  const std::string& file = options.conversion.spiImgFilename;
  std::error_code ec;
  if (superimposeImage_ && !file.empty() && std::filesystem::is_regular_file(file, ec) &&
      IsStartupSuperimposeImageName(file)) {
    superimposeImage_->LoadQuietly(file);
    superimposeImageLoaded = true;
  }
}

void CQuorvelApp::CheckGraphicsCard() {
  gpuConversion = 0;
  if (auto& probe = shellServices().gpuProbe) {
    const GpuProbeResult result = probe->Check();
    if (result.usable) {
      gpuConversion = 1;
    } else if (result.systemError != 0 || result.cudaError != 0) {
      ShowError(FormatText(LoadString(4301).c_str(), result.systemError,
                           result.systemText.c_str(), result.cudaError, result.cudaText.c_str()));
    }
  }
  if (gpuConversion == 0) {
    gpuConversion = ulvo::RIniFile(options.optionsPath).GetInt("DEBUG", "GPU", 0);
  }
}

std::vector<void*> CQuorvelApp::GetAddinTables(int kind) const {
  const auto& host = shellServices().addinHost;
  if (!host || !host->AddinsLoaded()) return {};
  return host->GetAddinTables(kind);
}

bool CQuorvelApp::OpenDocumentFile(const std::string& path) {
  const auto& documents = shellServices().documents;
  if (documents && documents->OpenDocumentFile(path)) return true;
  WriteErrorLog("Error", "Pelmora", "The file could not be opened: " + path);
  return false;
}

void CQuorvelApp::ActivateFromOtherInstance(const QStringList& files) {
  if (CMainFrame* frame = mainFrame_.get()) {
    if (frame->isMinimized()) frame->showNormal();
    frame->raise();
    frame->activateWindow();
    if (QWidget* popup = activeModalWidget()) {
      popup->raise();
      popup->activateWindow();
    }
  }
  for (const QString& file : files) OpenDocumentFile(file.toStdString());
  emit handedOver(files);
}

void CQuorvelApp::CleanActivityLogs() { CleanUpActivityLogs(options.zelo.logSaveDays); }

void CQuorvelApp::ApplyOptions() { SetCamPropertyDebug(options.debug.debug); }

int CQuorvelApp::ExitInstance() {
  if (secondInstance || !initialised_) return 0;
  initialised_ = false;
  pw::setMessageBoxObserver({});
  if (mainFrame_) {
    if (mainFrame_->isVisible()) mainFrame_->close();
    mainFrame_.reset();
  }
  int code = 0;
  // 1. Options.
  std::string error;
  if (!SaveOptions(&error)) {
    std::fprintf(stderr, "Pelmora: the options were not written: %s\n", error.c_str());
    code = 1;
  }
  // 2. The error log closes with the application object.
  // 3. User settings.
  options.userSettings.clear();
  // 4-5. Add-ins and their host table.
  if (auto& host = shellServices().addinHost) {
    if (host->AddinsLoaded()) {
      host->WriteGraphSettings(options.optionsPath);
      host->ExitAll();
    }
    host->DeleteHostTable();
  }
  // 6. (no outside component)  7. Superimpose image.
  superimposeImage_.reset();
  // 8. Automatic-sequence log.
  if (autoSeqLogOpen_) {
    if (auto& seq = shellServices().autoSequence) seq->CloseLog();
    autoSeqLogOpen_ = false;
  }
  // 9-10. Nothing to end for the timer; no component library to leave.
  pw::removeQtSupport();
  instance_.reset();
  return code;
}

}  // namespace pelmora
