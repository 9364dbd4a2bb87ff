#pragma once
// Pelmora's application object: brings the program up in a fixed order (single instance,
// options, logs, language, document templates, add-ins, main frame, checks, command line,
// automatic sequence) and tears it down again at exit. It is also the program's settings
// store: the rest of the program reaches it through CQuorvelApp::Get() and reads `options`.

#include <QApplication>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ErrorLog.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/shell/AppSettings.h"
#include "pelmora/shell/ShellServices.h"

namespace platform::gdi {
class Bitmap;
}

namespace pelmora {

class CDevCtlDoc;
class CDocTemplate;
class CDocument;
class CLuvexDoc;
class CMainFrame;
class CThumbnailDoc;
class CTormavexJdtblParam;
class CZeloV5Device;
class CZeloV6Device;
class ConvertingDocument;
class GraphConfig;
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
  // The idle turn: the framework's idle work (CDocManager::OnIdle), its answer unchanged.
  bool OnIdle(long count);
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

  // The operations below are the application's face of work that other parts of the program
  // own. Each group is defined beside its owner (named in the group's comment), so a program
  // that links the shell without that part links as long as it does not call the group.

  // Settings of the waveform view and the options file (the shell's CAppSettings).
  int GetCursorType() const { return settings.GetGcsType(); }
  int GetDispNsec() const { return settings.GetDisplayNsec(); }
  int GetLegendDisp() const { return settings.GetLegendDisplay(); }
  int GetDefaultYAxisScale(double& min, double& max) const { return settings.GetYAxisRange(min, max); }
  void SetDefaultYAxisScale(int type, double min, double max) { settings.SetYAxisRange(type, min, max); }
  void SetDefaultYAxisName(const std::string& name) { settings.SetYAxisName(name); }
  // The line style of the channel records of a new graph configuration.
  static int GetDefaultLineStyle() { return 1; }
  ColorRef GetLineColor(int index) const { return settings.GetChannelLineColour(index); }
  // The waveform colours of the sync display's members in turn: the entry index modulo the
  // length of the channel line colour table; red without a table.
  ColorRef GetWaveColour(int index) const {
    const std::vector<ColorRef>& colours = options.channelLineColors;
    if (colours.empty() || index < 0) return 0x0000FF;
    return colours[static_cast<size_t>(index) % colours.size()];
  }
  void SetFramePriority(int rateFirst) { settings.SetFrameRatePriority(rateFirst); }
  std::string GetInputPolarityText() const { return settings.GetInputPolarityText(); }
  std::string GetSuperimposeImageFileName() const { return options.conversion.spiImgFilename; }
  // Writes the options file; false (with the reason in `error`) when it could not be written.
  bool SaveOptions(std::string* error = nullptr);
  // The colour set of a document type's or camera state's name; false when it has none.
  bool GetTypeColours(const std::string& name, std::array<ColorRef, 5>& colours) const;
  bool FindStateColors(const std::string& state, std::array<ColorRef, 5>& colours) const {
    return GetTypeColours(state, colours);
  }
  static std::optional<ColorRef> ParseColorText(const std::string& text);
  static void MakeWaveFileName(std::string& name, const std::string& folder, const std::string& timeText);
  // The camera table beside the program while debugging (empty otherwise).
  std::string FindCameraTableFile(bool debug) const;

  // The camera table the program reads (the camera selection's settings).
  std::string GetCameraTablePath() const;
  std::string GetCameraTableFilePath() const { return GetCameraTablePath(); }

  // Documents by template, the checks and closing work of an open, File Open (CDocManager).
  bool CheckOpenFileName(const std::string& path);
  void EndOpenDocument();
  void CheckEstRelativeTime();
  void RememberInputFolder(const std::string& path);
  // Shows the files that could not be opened under a title and forgets them.
  void ShowOpenFailures(const std::string& title);
  void GetSupportedExtensions(std::vector<std::string>& list) const;
  bool IsExtensionSupported(const std::string& extension) const;
  CDocument* GetFirstDocument(const CDocTemplate* docTemplate) const;
  void GetFileDocuments(std::vector<CLuvexDoc*>& list) const;
  void GetOpenRecordings(std::vector<CLuvexDoc*>& list) const;
  bool IsPkvdDocOpen() const;
  bool IsAviDocOpen() const;
  bool IsThumbnailDocOpen() const;
  bool IsSyncDisplayOpen() const { return IsThumbnailDocOpen(); }
  bool IsBmpDocOpen() const;
  bool IsJpegDocOpen() const;
  bool IsTiffDocOpen() const;
  bool IsWaveDocOpen() const;
  bool ClosePkvdDocs();
  bool CloseAviDocs();
  bool CloseThumbnailDocs();
  bool CloseBmpDocs();
  bool CloseJpegDocs();
  bool CloseTiffDocs();
  bool CloseWaveDocs();
  void CloseCameraDocuments();
  void CloseAllCameraDocs() { CloseCameraDocuments(); }
  void OnFileOpen();

  // The application's commands and the multi-camera bar's auto view (CApplicationCommands).
  void OnAppAbout();
  void OnOption();
  void OnReadConvParamFile();
  void OnApplyConvParamFile();
  void OnOpenDataCartridge();
  void OnCameraConnectSettings();
  void OnWkNewFunctions();
  void OnConnectionType(int id);
  bool SetAutoView(const std::string& text);
  bool SetAllCameraAutoView(const std::string& text) { return SetAutoView(text); }
  bool HasBarCameraDocs1() const;
  bool HasBarCameraDocs2() const;

  // The parameter files (CAppParamFiles).
  bool SelectConvParamFile(std::string& path, bool apply);
  bool ChooseAutoConversionFile(std::string& path, bool load) { return SelectConvParamFile(path, load); }
  bool LoadAutoConvParam(const std::string& path);
  std::string GetDefaultConvFileType() const;
  bool SelectCameraParamFile();
  bool LoadCameraParamFile(const std::string& path);
  bool SelectRecParamFile();
  bool LoadRecParamFile() { return SelectRecParamFile(); }
  bool LoadRecParam(const std::string& path);
  bool SaveRecParam(const std::string& path);

  // Camera and file documents through their templates, and the camera search (Open Camera).
  CDevCtlDoc* OpenV4CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenZeloV5CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenQV5CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenQV8CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenQV2CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenWK1CameraDoc(const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenJdCameraDoc(const CTormavexJdtblParam& entry);
  CLuvexDoc* OpenAviDoc(const std::string& path);
  CLuvexDoc* OpenBmpDoc(const std::string& path);
  CLuvexDoc* OpenJpegDoc(const std::string& path);
  CLuvexDoc* OpenTiffDoc(const std::string& path);
  CLuvexDoc* OpenWaveDoc(const std::string& path);
  // The sync display (template 9) of the documents in a grid of columns x rows, opened on the
  // program's document manager as the Sync Display command opens it (OpenSyncDisplay); null
  // when none could be made.
  CThumbnailDoc* OpenThumbnailDoc(int columns, int rows, const std::vector<CLuvexDoc*>& sources);
  bool IsRecordingOpen(const std::string& path) const;
  // Gives a document its type's colour set; false when the type has none.
  bool ApplyDocColours(CLuvexDoc& doc) const;
  int OpenCameras(const std::vector<CTormavexJdtblParam>& entries);
  int OpenCameraDocuments(const std::vector<CTormavexJdtblParam>& entries) { return OpenCameras(entries); }
  void StoreFoundV5Cameras(std::vector<CZeloV5Device>& found);
  void StoreFoundV6Cameras(std::vector<CZeloV6Device>& found);
  void OnCameraSearchEnd();
  void ShowCameraSelection(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6);

  // The outputs of a conversion, opened as documents, and whether a recording converts with its
  // waveform (the recorded-file documents). They need no application object: a conversion host
  // calls them directly.
  static void* OpenConvertedFile(const std::string& path, int docType, intptr_t handOver);
  static void* OpenConvertedRecording(const std::string& path, int displayValue, bool verticalFlip,
                                      bool horizontalFlip, intptr_t handOver);
  static bool HasWaveExport(ConvertingDocument& document);

  // The superimposed image of conversions (CSuperimposeImage).
  platform::gdi::Bitmap* GetSuperimposeBitmap(bool grey);
  platform::gdi::Bitmap* GetImageBitmap() const;
  void SetColourBitmap(std::unique_ptr<platform::gdi::Bitmap> bitmap);
  void SetGreyBitmap(std::unique_ptr<platform::gdi::Bitmap> bitmap);
  void GetSuperimposeTargetSize(int& width, int& height) const;

  // The waveform graph template of new data sets (the waveform add-in host).
  int GetGraphTemplate(GraphConfig& config) const;
  void SetGraphTemplate(const GraphConfig& config);

  // Lines of the automatic-sequence log (AutoSeqLog).
  void LogAutoSeqText(const std::string& text);
  void LogAutoSeqStart(uint64_t run, uint64_t total);
  void LogAutoSeqEnd();
  void LogAutoSeqStep(int step, bool ok);
  // A camera's mode change, and a message about a camera (device type, CID, display name).
  void LogModeChanged(CDevCtlDoc* doc);
  void LogCameraModeChange(CDevCtlDoc* doc) { LogModeChanged(doc); }
  void LogAutoSeqDocument(CDevCtlDoc* doc, const std::string& text);

  // Whether the multi-camera bar holds a DA-8 camera, or a WK camera (the multi-camera bar).
  bool HasQv8Camera() const;
  bool HasWkCamera() const;

  // A time in seconds in the application's time layout (the fine layout with fineTimeDisplay,
  // seven decimals, else six); "---" for the unset markers.
  void FormatTime(double seconds, std::string& text) const;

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
