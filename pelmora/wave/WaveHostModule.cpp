#include <QFileDialog>
#include <QFileInfo>

#include "common/ui/UiHooks.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"

namespace pelmora {

namespace {

// The host of RegisterWaveHost: shared with the shell's services, looked up here.
std::weak_ptr<CWaveAddinHost>& Installed() {
  static std::weak_ptr<CWaveAddinHost> host;
  return host;
}

// The shell's host: takes the application's error log and main window when it starts.
class ApplicationWaveHost : public CWaveAddinHost {
 public:
  bool StartAddins(const std::string& folder) override {
    if (CQuorvelApp* app = CQuorvelApp::Get()) {
      SetLog(&app->errorLog);
      SetWaveWarningLog(&app->errorLog);
      // The main window and, as the module instance, the application object.
      SetHostInfo(addin::AIHostInfo{static_cast<void*>(app->MainFrame()), static_cast<void*>(app)});
    }
    return CWaveAddinHost::StartAddins(folder);
  }
};

}  // namespace

GraphDefaults ApplicationGraphDefaults() {
  GraphDefaults defaults;
  if (const CWaveAddinHost* host = WaveAddinHost()) defaults.graphTemplate = &host->GraphTemplate();
  if (const CQuorvelApp* app = CQuorvelApp::Get()) {
    defaults.lineColors = app->options.channelLineColors;
    defaults.yScaleType = app->options.waveView.sgcTypMinMax;
    defaults.yMin = app->options.waveView.sgcYMin;
    defaults.yMax = app->options.waveView.sgcYMax;
  }
  return defaults;
}

void JoinWaveDataSetToProgram(CWaveDataSet& data) {
  if (CQuorvelApp* app = CQuorvelApp::Get()) data.errorLog = &app->errorLog;
  data.chooseOtherPath = [](const std::string& failedPath) {
    const QFileInfo failed(QString::fromStdString(failedPath));
    const QString suffix = failed.suffix();
    QFileDialog dialog(nullptr, {}, failed.absoluteFilePath(),
                       suffix.isEmpty() ? QStringLiteral("All Files (*)")
                                        : QStringLiteral("*.%1;;All Files (*)").arg(suffix));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (UiRunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
  };
}

CWaveAddinHost* WaveAddinHost() { return Installed().lock().get(); }

void RegisterWaveHost() {
  auto host = std::make_shared<ApplicationWaveHost>();
  Installed() = host;
  shellServices().addinHost = host;
}

}  // namespace pelmora
