#pragma once
// Pelmora's application object: brings the program up in a fixed order (single instance,
// options, logs, language, document templates, add-ins, main frame, checks, command line,
// automatic sequence) and tears it down again at exit. It is also the program's settings
// store: the rest of the program reaches it through CQuorvelApp::Get() and reads `options`.

#include <QApplication>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "common/ErrorLog.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/shell/AppSettings.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

class CMainFrame;
class ISuperimposeImage;
class SingleInstance;

// Where the program runs from and what start-up may do; the defaults describe the running
// program. Tests point the paths at temporary folders.
struct StartupConfig {
  std::string programFolder;  // with its trailing '/'; empty: the running program's folder
  std::string programName;    // the executable's file name; empty: the running program's
  std::string optionsPath;    // empty: the options file beside the program (OptionsFilePath)
  std::string instanceName;   // empty: made from the program name (MakeInstanceName)
  bool show = true;           // show the main frame maximised
  int handOverTimeoutMs = 5000;
};

// What the command line asks for, after the program's own rules: only opening a file remains.
struct CommandLineRequest {
  bool openFile = false;
  std::string file;                // the file to open (first file argument)
  std::vector<std::string> files;  // every file argument, for a hand-over
};

class CQuorvelApp : public QApplication {
  Q_OBJECT
 public:
  CQuorvelApp(int& argc, char** argv, StartupConfig config = {});
  ~CQuorvelApp() override;

  // The running application object, or null.
  static CQuorvelApp* Get();

  // True when the program is up; false when it must end (second instance, no main frame,
  // missing registry keys, command line not processed).
  bool InitInstance();
  // Returns the exit code; non-zero when the options could not be written.
  int ExitInstance();
  // Hands the option switches that libraries keep to themselves on to them (the property
  // texts' debug lines); start-up calls it after reading the options, and so must whoever
  // applies changed options.
  void ApplyOptions();
  // Removes the activity-log folders older than the days the options keep (start-up step 12).
  void CleanActivityLogs();
  // The option CONNECT_PARAM_SET is on.
  bool IsConnectParamSetEnabled() const { return options.option.connectParamSet != 0; }
  // The colour entry of a document type's name, made with all colours 0 when missing.
  ModeColors& AddTypeColours(const std::string& name) { return options.modeColors[name]; }

  // "<base name><file-name part>multi<extension part>": PelmoraPelmoramulti for "Pelmora".
  static std::string MakeInstanceName(const std::string& executableFileName);
  static CommandLineRequest ParseCommandLine(const QStringList& arguments);

  void WriteErrorLog(const std::string& category, const std::string& source,
                     const std::string& text);
  const DocTemplate* GetTemplate(int index) const { return templates_.Get(index); }
  std::vector<void*> GetAddinTables(int kind) const;
  // Opens a file as a document; false (with a line in the error log) when it could not be.
  bool OpenDocumentFile(const std::string& path);
  // Opens a file a camera save has just written (for an image sequence its first image) with
  // the save's conversion output type; the document now showing it, or null. The 16-bit TIFF
  // sequences (types 8, 9 and 10) are never opened.
  CLuvexDoc* OpenSavedFile(const std::string& path, int outputType);
  // Brings the main frame (restored when minimised) and its active pop-up to the front and
  // opens the files that a later instance handed over.
  void ActivateFromOtherInstance(const QStringList& files);

  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  const StartupConfig& Config() const { return config_; }

  AppOptions options;
  CAppSettings settings{options};  // the operations on the options beyond a plain read
  CPelmoraErrLog errorLog;
  CAutoConnectParam autoConnect;  // cameras the automatic sequence connects
  bool secondInstance = false;
  std::string instanceName;
  int imageProtect = 0;
  bool humanErrorEnable = false;
  bool autoConvParamLoaded = false;
  int gpuConversion = 0;
  bool superimposeImageLoaded = false;
  std::string frameRateText;
  // Display flags of the setting dialogs no option changes: recording times with seven
  // decimals instead of six, the EST controls shown, the fine time layout of the custom trigger
  // dialogs.
  bool sevenDecimalTimes = false;
  bool estOption = false;
  int fineTimeDisplay = 0;
  // Set when every camera generation has finished connecting, cleared when a generation's
  // connection check fails; camera time sources are written only while it is set.
  bool connectionMade = true;

 signals:
  // A later instance handed over its files (emitted after the frame was activated).
  void handedOver(const QStringList& files);

 private:
  void RunAutoSequencePrerequisites();
  void LoadSuperimposeImage();
  void CheckGraphicsCard();
  void ShowError(const std::string& text);

  StartupConfig config_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<CMainFrame> mainFrame_;
  DocTemplateRegistry templates_;
  std::unique_ptr<ISuperimposeImage> superimposeImage_;
  CommandLineRequest request_;
  bool autoSeqLogOpen_ = false;
  bool initialised_ = false;
};

// True for a superimpose image file name that start-up loads: its last three characters are
// "bmp", "BMP", "jpg" or "JPG".
bool IsStartupSuperimposeImageName(const std::string& path);

}  // namespace pelmora
