#pragma once
// The modeless progress window of one camera's save (template 473): amount done against the
// total, the remaining time, the percentage, and "Cancel" / "All Cancel" requests the child
// frame polls. CFcDloadDlg is the form of a download that converts while it downloads.

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace pelmora {

class CPkvdDloadDlg;
class SceneParam;

// The Auto Download dialog as a progress window sees it; empty answers by default.
class IDownloadProgressOwner {
 public:
  virtual ~IDownloadProgressOwner() = default;
  virtual bool IsWindowAlive() const { return false; }
  virtual void AddProgressWindow(CPkvdDloadDlg*) {}
  // The index of the scene's camera in the running download; -1 when it takes no part.
  virtual int SceneIndexOf(const SceneParam*) const { return -1; }
  virtual void ReportProgress(int kind, int sceneIndex, int percent, const std::string& remaining) {}
};

// The camera window that reads a progress window's requests (its Cancel and All Cancel, and the
// stops the Auto Download dialog sets): told when one is set, so that it acts on the request at
// once and not only at the save's next progress step (a save held by its camera takes none).
class IDownloadRequestReader {
 public:
  virtual ~IDownloadRequestReader() = default;
  virtual void OnDownloadRequest() = 0;
};

class CPkvdDloadDlg : public QDialog {
 public:
  static constexpr int kProgressId = 1183;
  static constexpr int kPercentId = 1186;
  static constexpr int kRangeId = 1001;
  static constexpr int kDoneId = 1005;
  static constexpr int kIdentId = 1185;
  static constexpr int kRemainingId = 1003;
  static constexpr int kTotalId = 1007;
  static constexpr int kConvertedId = 1006;
  static constexpr int kOverwriteId = 2147;
  static constexpr int kCancelId = 2;
  static constexpr int kAllCancelId = 3;
  static constexpr int kDownloadingTextId = 65100;  // the fixed line over the amounts
  static constexpr int kTemplateId = 473;
  // How long the progress must have run before a remaining time is estimated.
  static constexpr uint32_t kEstimateAfterMs = 1000;

  using TickFn = std::function<uint32_t()>;

  CPkvdDloadDlg(SceneParam* scene, QWidget* parent = nullptr, TickFn tick = {});
  ~CPkvdDloadDlg() override;

  void CreateModeless(int minimum, int maximum, const std::string& caption, const std::string& ident);
  void SetHideAllCancel(int flag) { hideAllCancel_ = flag; }
  void AttachToOwner(IDownloadProgressOwner* owner);
  void SetRangeText(const std::string& text);
  void EnableCancel(bool enable);
  virtual void SetTotalSize(const std::string& text);
  virtual void SetDoneSize(const std::string& text);
  virtual void SetConvertedSize(const std::string& text) {}
  void UpdateProgress(const std::string& text);
  // The steps of a camera's save as its frame runs them: the all-cancel button only for a
  // download of several cameras, the size to save, the download list that shows the progress
  // in place of this window, and the second (conversion) progress.
  void SetMultiCamera(bool multi) { SetHideAllCancel(multi ? 0 : 1); }
  void SetSizeText(const std::string& text) { SetTotalSize(text); }
  void AttachToList(IDownloadProgressOwner* list) { AttachToOwner(list); }
  void SetSecondProgress(const std::string& text) { SetConvertedSize(text); }
  void SetRequestReader(IDownloadRequestReader* reader) { reader_ = reader; }
  void RequestCancel() {
    cancelRequested = 1;
    TellReader();
  }
  void RequestStopNow() {
    stopNowRequested = 1;
    TellReader();
  }
  void OnCancel();
  void OnAllCancel();
  void reject() override { OnCancel(); }

  int allCancelRequested = 0;
  int cancelRequested = 0;
  int stopNowRequested = 0;

  // Texts of the controls, as shown.
  std::string percentText, rangeText, doneText, identText, remainingText, totalText;

 protected:
  // The title bar's close stays greyed: closing the window would neither cancel nor finish the
  // save; the camera window ends it with the save.
  void closeEvent(QCloseEvent* event) override;
  void OnInitDialog();
  void RefreshControls();
  void TellReader() {
    if (reader_) reader_->OnDownloadRequest();
  }
  static uint64_t ParseCount(const std::string& text);

  uint32_t startTick_ = 0;
  uint32_t lastTick_ = 0;
  uint64_t done_ = 0;
  uint64_t total_ = 0;
  int maximum_ = 100;
  int minimum_ = 0;
  IDownloadProgressOwner* owner_ = nullptr;
  IDownloadRequestReader* reader_ = nullptr;
  int hideAllCancel_ = 0;
  SceneParam* scene_;
  std::string caption_;
  TickFn tick_;
  bool waitCursor_ = false;

  QProgressBar* bar_;
  QLabel* percent_;
  QLabel* range_;
  QLabel* doneLabel_;
  QLabel* ident_;
  QLabel* remaining_;
  QLabel* totalLabel_;
  QLabel* converted_;
  QLabel* overwrite_;
  QPushButton* cancel_;
  QPushButton* allCancel_;
};

class CFcDloadDlg : public CPkvdDloadDlg {
 public:
  using CPkvdDloadDlg::CPkvdDloadDlg;
  void SetTotalSize(const std::string& text) override;
  void SetDoneSize(const std::string& text) override;
  void SetConvertedSize(const std::string& text) override;
  std::string ConvertedText() const;
};

}  // namespace pelmora
