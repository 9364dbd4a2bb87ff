#pragma once
// The parameter files the user chooses through the application: the conversion-parameter file
// (".fcv") whose image settings apply to every recorded file that opens, the camera parameter
// file (".prm") with the settings of several cameras, and the recording parameter file
// (".rec"). The dialogs start in the options' working folders; the recording file's folder is
// remembered. Also the start-up's automatic loading of the conversion-parameter file.

#include <string>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/ZeloParamFile.h"
#include "pelmora/shell/ShellServices.h"

class QWidget;

namespace pelmora {

class AppOptions;

class CAppParamFiles : public IAutoConvParam {
 public:
  static constexpr const char* kConvFilter = "Conversion Parameter File (*.fcv)|*.fcv||";
  static constexpr const char* kCameraFilter = "Camera Parameter File (*.prm)|*.prm||";
  static constexpr const char* kRecFilter = "Recording Parameter File (*.rec)|*.rec||";

  // The options the files work with (the application's; read each time).
  void SetOptions(AppOptions* options) { options_ = options; }
  AppOptions* Options() const;

  // IAutoConvParam: the start-up's load of DEF_AUTO_CONV_FILE.
  bool Load(AppOptions& options) override;

  // Asks for a conversion-parameter file starting from `path` and stores the choice in it;
  // with `apply`, loads it too. True when chosen (and, with `apply`, loaded).
  bool SelectConvParamFile(std::string& path, bool apply, QWidget* parent = nullptr);
  // With AUTO_CONV on: reads the file with the current conversion method and takes the
  // superimpose settings it sets into the options. True when it was read.
  bool LoadAutoConvParam(const std::string& path);
  // Command 32891.
  bool OnReadConvParamFile(QWidget* parent = nullptr);
  // Command 32896: the loaded parameters back to their defaults with the options' output type
  // and compression settings; enabled while parameters are loaded.
  void OnApplyConvParamFile();
  bool CanApplyConvParamFile() const { return convParam.loaded; }
  // The file-type text of DEFCONVTYPE ("avi", "tif", "bmp", "jpg", ...).
  std::string GetDefaultConvFileType() const;
  std::string GetDefaultTypeExtension() const { return GetDefaultConvFileType(); }

  bool SelectCameraParamFile(QWidget* parent = nullptr);
  bool LoadCameraParamFile(const std::string& path, QWidget* parent = nullptr);
  bool SelectRecParamFile(QWidget* parent = nullptr);
  bool LoadRecParam(const std::string& path, QWidget* parent = nullptr);
  bool SaveRecParam(const std::string& path, QWidget* parent = nullptr);

  CConvParam convParam;     // the automatic conversion parameters
  CZeloParamFile cameraParams;
  CRecParam recParam;

 private:
  AppOptions* options_ = nullptr;
};

// The application's parameter files.
CAppParamFiles& AppParamFiles();

}  // namespace pelmora
