#pragma once
// Joins the main frame's download services to the program: the conversion after a download
// (the control bar hands it the Auto Download dialog's and the one-camera download's conversion
// plans and starts it when a download ends), the Auto Download command (32825) and "Open Data
// Cartridge..." (32892). Pelmora's main() calls RegisterMainFrameDownloadLinks after the camera
// bar's main-frame hooks are registered.

#include <QObject>
#include <QPointer>

#include <memory>

#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/mainframe/DownloadConversion.h"
#include "pelmora/mainframe/DownloadJobWindow.h"

namespace pelmora {

class AppOptions;
class CDocManager;
class CMainFrame;
class CZeloBar;
class MultiCameraBar;

// The main frame as the Auto Download dialog (withPlan) or the one-camera download's save
// dialog sees it: its remembered choice and the conversion set of that kind of download.
class CMainFrameContDownload : public IContDownloadFrame {
 public:
  CMainFrameContDownload(CDownloadConversion& conversion, bool withPlan, CMainFrame* frame)
      : conversion_(conversion), withPlan_(withPlan), frame_(frame) {}
  bool IsBusy() override;
  int GetAutoConvChoice() override { return conversion_.GetRememberedChoice(withPlan_); }
  void SetAutoConvChoice(int value) override { conversion_.SetRememberedChoice(withPlan_, value); }
  void CloseAutoConvWindow() override { conversion_.DestroyFormatConvDialog(); }
  void ClearAutoConv() override;
  void SetAutoConvPlan(const ContFCParams& plan) override;
  bool IsAutoViewOn() override;

 private:
  CDownloadConversion& conversion_;
  bool withPlan_;
  CMainFrame* frame_;
};

// What the main frame keeps for its downloads; a child of the frame, gone with it.
class CMainFrameDownloadLinks : public QObject {
  Q_OBJECT
 public:
  CMainFrameDownloadLinks(CDocManager& manager, CMainFrame& frame);
  ~CMainFrameDownloadLinks() override;

  CDownloadConversion& Conversion() { return *conversion_; }
  CMainFrameContDownload& PlanFrame() { return planFrame_; }
  CMainFrameContDownload& SingleFrame() { return singleFrame_; }
  // The control bar's camera documents of the QV and WK lists (empty without the bar).
  std::vector<CDevCtlDoc*> AutoDownloadDocs() const;
  // The whole download ended: the conversion of its files starts.
  void StartAutoConversion();
  // Command 32825.
  void OnAutoDownload();
  // Command 32892.
  void OnOpenDataCartridge();

  // The links of a frame (null when none were made).
  static CMainFrameDownloadLinks* Of(CMainFrame& frame);

 private:
  CZeloBar* Bar() const;
  void JoinBar();

  CDocManager& manager_;
  CMainFrame& frame_;
  std::unique_ptr<CDownloadConversion> conversion_;
  CMainFrameContDownload planFrame_;
  CMainFrameContDownload singleFrame_;
  CListJobWindow listJobWindow_;
  // The frame's bar, which goes before this object when the frame does.
  QPointer<MultiCameraBar> bar_;
};

// The folder and output type new download scenes start with, from the options: the save
// folder (ROOT_FOLDER, the data folder when empty) and the download conversion type (FCSAVE_).
void SeedSceneDefaults(const AppOptions& options);

// Makes the links of a frame and binds its commands and the bar's download hooks to them.
CMainFrameDownloadLinks* AttachDownloadLinksToMainFrame(CDocManager& manager, CMainFrame& frame);
void RegisterMainFrameDownloadLinks();

}  // namespace pelmora
