#pragma once
// The recorded-file document's view and child frame. The view adds the white-balance sample
// area that a drag selects during the custom white-balance set-up; the frame routes the
// image-quality commands of the recorded-file menu and of the camera list bar to the document
// and its conversion-server client, and owns the document's white-balance window.

#include <memory>
#include <string>

#include "pelmora/pkvddoc/doc/PkvdDoc.h"

namespace pelmora {

class CCustomWBDlg;

class CPkvdView : public CReelscope {
  Q_OBJECT
 public:
  using CReelscope::CReelscope;
  CPkvdDoc* GetPkvdDoc() const;
  void OnLButtonDown(uint32_t flags, POINT p) override;
  void OnLButtonUp(uint32_t flags, POINT p) override;
  bool OnSetCursor() override;
  // Samples the white balance over the area between two image points (a click when equal).
  void SampleArea(POINT start, POINT end);

  int32_t refused = 0;
};

class CPkvdChildFrame : public CAviChildFrame {
  Q_OBJECT
 public:
  explicit CPkvdChildFrame(QWidget* parent = nullptr);
  ~CPkvdChildFrame() override;

  CPkvdDoc* GetPkvdDoc() const;
  bool IsDocumentBusy() const;
  bool ColourControlsUnavailable() const;
  // The server gives the recording's luminance encoding as one of its four names.
  bool LuminanceEncodingReadable() const;

  void OnActivateDocument(bool activate) override;
  void OnMDIActivate(bool activate) override;
  void ApplyBarEdit(int controlId, const std::string& text) override;
  void ToggleHandTool() override;
  void OnBarEditKillFocus(int controlId, const std::string& text) { ApplyBarEdit(controlId, text); }
  void OnHandTool() { ToggleHandTool(); }

  // The document reads its current frame again.
  void Refresh();

  // The picture settings of the image quality menu go to every file, then the frame refreshes.
  void ApplyGain(int16_t value);
  void ApplyGamma(int16_t value);
  void ApplyEnhance(int16_t value);
  // The chroma edit of the bar shows the value the server took.
  void ApplyChroma(int16_t value);
  // The superimposed font sizes 32968 "&Small", 32969 "&Middle" and 32970 "&Large".
  void OnFontSize(int id);
  void OnUpdateFontSize(CCmdUI& ui);

  // White balance.
  void OnWhiteBalanceCommand(int id);
  void ApplyWhiteBalance(int index);
  void RunAutoWhiteBalance();
  void OnSetupCheck();
  void CreateWhiteBalanceWindow();
  void DestroyWhiteBalanceWindow();
  void ShowWhiteBalanceWindow(bool show);
  CCustomWBDlg* WhiteBalanceWindow() const { return wbWindow_.get(); }
  void SetupImageQualityBar();
  void RefreshImageQualityBar();
  // The image-quality controls the recording can use: the playback bar's zoom edit (1032) with a
  // valid block, the white-balance combo (1012) and the chroma edit (1026) unless the colour
  // controls are unavailable. The menu's half runs when the menu shows, in the update rules of
  // the submenus' first items: White Balance and Chroma follow the same colour rule, Luminance
  // encoding needs a readable encoding, and the Gain items take the file family's labels.
  void UpdateImageQualityMenu();
  // The white-balance combo box filled again (AUTO last, except for conversion class 1) with
  // the client's current index selected.
  void RefillWhiteBalanceList();

  // Settings, cut-out, orientation.
  void OnReset();
  void OnLoadSettings();
  void OnConvert();
  void OnCutOutOn();
  void OnCutOutOff();
  void ApplyConvertRect(bool apply);
  void OnRotate(int id);
  void OnFlip(int id);

  // Luminance-encoding table files: empty on success, else the text shown.
  std::string LoadLutTable(const std::string& path);
  std::string SaveLutTable(const std::string& path);

  // What the measurement program asks for over the main frame's measurement link: the
  // recording's path, the frame number of the current position and the document's conversion
  // parameters; false without an open document.
  bool OnMeasurementRequest(std::string& path, int32_t& frame, CConvParam& param);

  // The camera list bar's control of an id (null without one).
  QWidget* CamControl(int id) const;

 private:
  void RegisterCommands();
  void ShowBrightnessContrast();
  void FollowSetupFlag();
  bool RefuseWhiteBalance();

  std::unique_ptr<CCustomWBDlg> wbWindow_;
};

// The recorded-file document kind for the document manager's recorded-file template.
inline DocKind PkvdDocKind() { return MakeFileDocKind<CPkvdDoc, CPkvdChildFrame, CPkvdView>(); }

}  // namespace pelmora
