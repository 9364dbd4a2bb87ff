#pragma once
// The document manager of Pelmora: the fourteen document templates in their registration order,
// opening files through them (with the file-name checks and a batch's closing work), the
// per-type queries and closers, File Open and Close All, and the routing of every command
// through the active view, its document, its child frame, the main frame's commands and the
// application's. It is the application's document side: the shell reaches it through
// shellServices().documents and every other part through CDocManager::Get().

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/PkvdOpenErrMsgList.h"
#include "pelmora/shell/ShellServices.h"

class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QWidget;

namespace pelmora {

class AppOptions;
class CDocument;
class CLuvexDoc;
class CMDIChildWnd;
class IDocumentFrame;

// Template indices.
enum TemplateIndex : int {
  kTmplV4 = 0,
  kTmplZeloV5 = 1,
  kTmplQV5 = 2,
  kTmplQV8 = 3,
  kTmplQV2 = 4,
  kTmplWK1 = 5,
  kTmplZelo = 6,
  kTmplPkvd = 7,
  kTmplAvi = 8,
  kTmplThumbnail = 9,
  kTmplBmp = 10,
  kTmplJpeg = 11,
  kTmplTiff = 12,
  kTmplWave = 13,
};

// Command ids the manager handles itself.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_CLOSE_ALL = 32871;

class CDocManager : public QObject, public CCmdTarget, public IDocumentOpener {
  Q_OBJECT
 public:
  CDocManager();
  ~CDocManager() override;

  // The manager the program runs with (the one installed last), or null.
  static CDocManager* Get();
  void MakeCurrent();

  // The fourteen templates with their resource ids and document strings, in order.
  void RegisterStandardTemplates();
  // Appends a template; answers its index.
  int AddTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  // A document kind joins its template.
  bool SetDocumentKind(int index, DocKind kind);

  // --- templates and their documents ---
  // The template at an index; the last one when the index is past the end; null without any.
  CDocTemplate* GetTemplate(int index) const;
  int GetTemplateCount() const { return static_cast<int>(templates_.size()); }
  int IndexOfTemplate(const CDocTemplate* docTemplate) const;
  CDocument* GetFirstDocument(const CDocTemplate* docTemplate) const;
  bool CloseTemplateDocuments(CDocTemplate* docTemplate);
  bool IsV4DocOpen() const { return HasDocuments(kTmplV4); }
  bool IsZeloDocOpen() const { return HasDocuments(kTmplZelo); }
  bool IsWK1DocOpen() const { return HasDocuments(kTmplWK1); }
  bool IsQVDocOpen() const;
  bool IsPkvdDocOpen() const { return HasDocuments(kTmplPkvd); }
  bool IsAviDocOpen() const { return HasDocuments(kTmplAvi); }
  bool IsThumbnailDocOpen() const { return HasDocuments(kTmplThumbnail); }
  bool IsBmpDocOpen() const { return HasDocuments(kTmplBmp); }
  bool IsJpegDocOpen() const { return HasDocuments(kTmplJpeg); }
  bool IsTiffDocOpen() const { return HasDocuments(kTmplTiff); }
  bool IsWaveDocOpen() const { return HasDocuments(kTmplWave); }
  bool ClosePkvdDocs() { return CloseTemplateDocuments(GetTemplate(kTmplPkvd)); }
  bool CloseAviDocs() { return CloseTemplateDocuments(GetTemplate(kTmplAvi)); }
  bool CloseThumbnailDocs() { return CloseTemplateDocuments(GetTemplate(kTmplThumbnail)); }
  bool CloseBmpDocs() { return CloseTemplateDocuments(GetTemplate(kTmplBmp)); }
  bool CloseJpegDocs() { return CloseTemplateDocuments(GetTemplate(kTmplJpeg)); }
  bool CloseTiffDocs() { return CloseTemplateDocuments(GetTemplate(kTmplTiff)); }
  bool CloseWaveDocs() { return CloseTemplateDocuments(GetTemplate(kTmplWave)); }
  // Appends the open documents of the template at index 7, 8, 10, 11 or 12.
  void GetDocumentsOfType(int index, std::vector<CLuvexDoc*>& list) const;
  // Recorded files, BMP, TIFF, AVI and JPEG documents, in this order.
  void GetFileDocuments(std::vector<CLuvexDoc*>& list) const;
  // Every open document of every template, in template order.
  std::vector<CLuvexDoc*> AllDocuments() const;
  bool AnyDocumentOpen() const;
  // File Open's rule, which Open Camera and Open Data Cartridge follow too: not while the main
  // frame is busy nor, with R_CAMSEL_ENB on, while a camera document is armed.
  bool CanOpenFiles() const;

  // --- file names ---
  void GetSupportedExtensions(std::vector<std::string>& list) const;
  bool IsExtensionSupported(const std::string& extension) const;
  // Adds "<filter name>\0*<filter ext>\0" for a template with both strings; counts the filter.
  void AppendTemplateFilter(std::string& filter, int& filterCount, const CDocTemplate& docTemplate,
                            std::string* firstExtension, std::vector<std::string>* starred,
                            std::vector<std::string>* bare) const;
  // The File Open dialog's filter list: every template's filter and then "image file(...)".
  std::vector<std::string> FileOpenFilters() const;

  // --- opening ---
  CDocument* OpenDocument(const std::string& path);
  bool OpenDocumentFile(const std::string& path) override;
  CLuvexDoc* DocumentOf(QMdiSubWindow* child) const override;
  bool CheckOpenFileName(const std::string& path);
  void EndOpenDocument();
  void ShowOpenErrors(const std::string& heading);
  void CheckEstRelativeTime();
  void RememberInputFolder(const std::string& path);
  // The File Open command's work once the dialog has been confirmed.
  void OpenFiles(const std::vector<std::string>& paths);
  int OpenNesting() const { return openNesting_; }
  void SetOpenNesting(int count) { openNesting_ = count; }
  // Messages that recorded-file documents collect while opening.
  CPkvdOpenErrMsgList openErrors;
  void AddOpenErrorMessage(const std::string& text) { openErrors.Add(text); }
  int closingAll = 0;

  // --- commands ---
  void OnFileOpen();
  void OnCloseAll();
  // A camera document's File > Close: every camera goes (the multi-camera bar disconnects them
  // and their documents close), the other documents stay. The unsaved-data question is asked
  // first; false when the user cancelled it (nothing closed).
  bool DetachEveryCamera();
  // The camera documents' close: the `closeCameraDocuments` hook when set, otherwise the
  // documents of the camera templates (JD, V5, QV5, QV8, QV2, V4, WK-1 in this order).
  void CloseCameraDocuments();
  // Routes a command: active view, its document, the active child frame, the main frame's
  // commands, then the manager's (the application's) own. False when nobody took it.
  bool RouteCommand(int id);
  // The same route starting at a given child frame instead of the active one (a command of a
  // document's context menu goes to that document's window).
  bool RouteCommandFrom(CMDIChildWnd* frame, int id);
  // Runs the command's update rule along the same route; false when no target knows it.
  bool UpdateCommand(int id, CCmdUI& ui);
  // Runs the update rules of every command element (menu items and bar controls named
  // "id<number>") below `root`; a command without a bound handler along the route is disabled.
  void UpdateCommandElements(QWidget* root);
  // The framework's idle work (the idle timer runs it): the update rules of the main frame's
  // command elements. False: nothing is left for a later idle turn.
  bool OnIdle(long count);
  // Whether some target along the route has a handler for the command that can run now.
  bool IsCommandBound(int id) const;
  // The same along the route that starts at a given child frame.
  bool IsCommandBoundFrom(CMDIChildWnd* frame, int id) const;
  // Bound and enabled by its rule (what an accelerator key asks before it sends the command).
  bool IsCommandEnabled(int id);
  // The menu resource of a child frame: its document's template's, the main frame's without.
  int MenuIdOf(const CMDIChildWnd* frame) const;

  // --- the main frame ---
  void AttachMainFrame(IDocumentFrame* frame);
  IDocumentFrame* Frame() const { return frame_; }
  // The main window (the parent of dialogs), and the area of the documents' windows.
  QWidget* FrameWindow() const;
  QMdiArea* MdiArea() const;
  CMDIChildWnd* ActiveChildFrame() const;
  CLuvexDoc* ActiveDocument() const;
  // The main frame's own command set, asked after the child frames; owned here while the frame
  // lives.
  void SetMainFrameCommands(std::unique_ptr<CCmdTarget> target) { mainFrameCommands_ = std::move(target); }
  CCmdTarget* MainFrameCommands() const { return mainFrameCommands_.get(); }
  // The application's own command table, asked last (not owned; null removes it).
  void SetApplicationCommands(CCmdTarget* target) { applicationCommands_ = target; }
  CCmdTarget* ApplicationCommands() const { return applicationCommands_; }
  // The options the manager reads; the application's when it runs.
  AppOptions* Options() const;
  void SetOptions(AppOptions* options) { options_ = options; }

  // Called by a template once one of its documents is gone.
  void DocumentClosed();

  // Hooks for parts that come with other subsystems.
  std::function<void()> switchFrameCounterToFrames;    // after the EST question is answered Yes
  std::function<void(int)> resortDocumentList;         // the camera list bar's re-sort
  // The register of open documents (the camera list bar): a document has opened with its
  // window, and a document is about to close (its windows still exist).
  std::function<void(CDocument*)> documentOpened;
  std::function<void(CDocument*)> documentClosing;
  std::function<bool()> checkUnsavedCameraData;        // true: the user cancelled
  std::function<void()> closeCameraDocuments;          // the camera documents' close
  // Close All's own steps around the camera documents (the multi-camera bar installs them): the
  // bar's close-pending mark, set when a camera is connected so that the disconnections Close
  // All causes raise no recording alarm; and the close of the cameras with their documents (the
  // bar closes its connected cameras, the documents close through CloseCameraDocuments, and the
  // main frame lays out its bars again and hides the Recording Status window). Only Close All
  // runs them: Open Camera and the bar's close-all-cameras message close the documents alone.
  std::function<void()> markCamerasClosing;
  std::function<void()> closeCamerasForCloseAll;
  std::function<bool(std::vector<std::string>&)> runOpenFileDialog;  // tests answer it
  // Reduces chosen files so that a recording split over several files opens once, through its
  // first file (the recorded-file documents install it).
  std::function<void(std::vector<std::string>&)> reduceSplitRecordings;

 private:
  bool HasDocuments(int index) const;
  void OnSubWindowActivated(QMdiSubWindow* window);

  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  IDocumentFrame* frame_ = nullptr;
  AppOptions* options_ = nullptr;
  std::unique_ptr<CCmdTarget> mainFrameCommands_;
  CCmdTarget* applicationCommands_ = nullptr;
  QPointer<QMdiSubWindow> lastActive_;
  QTimer* idleTimer_ = nullptr;
  int openNesting_ = -1;
};

}  // namespace pelmora
