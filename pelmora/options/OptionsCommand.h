#pragma once
// The application's Options command: builds the Options sheet, fills its camera pages with what
// only the multi-camera control bar knows, runs it and, on OK, copies every page back into the
// settings and applies the changes in a fixed order: to the open documents, the main frame and
// the cameras (the synchronisation, exposure and signal settings only when every connected
// camera is READY; the display settings the pages leave open in VIEW and ARM in any state).
// Only JD_GUI_COMPATI is written to the options file at once; everything else reaches it at
// exit. Also runs the camera-connection sheet.

#include <functional>
#include <string>

#include "pelmora/options/OptionEnvironment.h"
#include "pelmora/settings/AppOptions.h"

class QWidget;

namespace pelmora {

class COptionPropertySheet;

// What applying the options does to the rest of the program. Every member is optional.
struct OptionsCommandHooks {
  // The main frame applies a conversion method to the open recordings; false: refused.
  std::function<bool(int type)> applyConversionMethod;
  // Loads the automatic-conversion parameter file (AUTO_CONV on); true when it loaded.
  std::function<bool()> loadAutoConvParam;
  // Drops the loaded automatic-conversion parameters (AUTO_CONV off).
  std::function<void()> clearAutoConvParam;
  // The camera list bar's icon 1224: 284 with an automatic-conversion file in force, else 202.
  std::function<void(int icon)> showAutoConvIcon;
  std::function<void(bool basic)> switchBasicMode;
  // The open recordings show their times again (FRAME_TIME or RELATIVE_TIME changed).
  std::function<void()> refreshTimes;
  std::function<void()> redrawActiveView;
  // The main window busy (string 63, close box off, disabled, wait cursor) or back.
  std::function<void(bool busy)> setBusy;
  std::function<void()> resetToolBarLayout;
  // The application's chooser of the automatic-conversion file.
  std::function<bool(std::string& file)> chooseAutoConvFile;
  // The recordings' interpolation type (the new method type of the Conversion Algorithm tab):
  // the one in force when the sheet opens, and a changed one handed to the open recordings.
  std::function<int()> interpolationType;
  std::function<void(int type)> applyInterpolationType;
  // Called with the built sheet just before it runs (tests and screenshots).
  std::function<void(COptionPropertySheet& sheet)> beforeModal;
};

class COptionsCommand {
 public:
  static constexpr int kIconAutoConvOn = 284;
  static constexpr int kIconAutoConvOff = 202;

  COptionsCommand(AppOptions& options, OptionSheetEnv env, OptionsCommandHooks hooks, QWidget* parent = nullptr);

  // Shows the Options sheet at the page (-1: the first tab); the sheet's result.
  int ShowOptions(int startPage);
  // The camera-connection sheet (command 33122); the sheet's result.
  int ShowCameraConnectSettings(const std::string& caption);
  // The common state of the connected cameras: 1 READY, 2 VIEW, 3 ARM, 0 mixed, 4 none.
  int CameraStateCode() const;

  // The message shown when a conversion method's component is too old (empty: none).
  std::string lastMethodMessage;

 private:
  void Apply(COptionPropertySheet& sheet);

  AppOptions& options_;
  OptionSheetEnv env_;
  OptionsCommandHooks hooks_;
  QWidget* parent_;
  int workingConnectSwitch_ = 0;
  int previousInterpolation_ = 1;
};

}  // namespace pelmora
