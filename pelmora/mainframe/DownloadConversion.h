#pragma once
// The main frame's conversion after a download. Before cameras are downloaded into recorded
// files, the Auto Download dialog or the download planning hands the main frame the conversion
// jobs of the recordings to convert: set A for a download without a multi-download plan, set B
// for one with a plan. While the download runs each camera's file is bound to its job of set A;
// when the whole download has ended the main frame converts: the control bar's conversion
// target document in place, or every job through a modeless "Format Conversion" job window.
//
// A job planned for one camera's download carries the camera's name in sourceText1, its device
// text in sourceText2 and its node number in sourceValue (FillDownloadKey); together they are
// the job's binding key.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/conversion/FcParam.h"

namespace pelmora {

class CDevCtlDoc;
class CLuvexDoc;
class SceneParam;

// String ids of the conversion after download.
inline constexpr int kDownloadConvFailedString = 285;  // "It failed in the format conversion. "

// The binding key of a camera's download: name, "_", device text and "_<node>".
std::string DownloadBindingKey(const std::string& cameraName, const std::string& deviceText, int node);
// The key of a planned job (its camera name, device text and node).
std::string DownloadBindingKey(const FCParam& job);
// Gives a job the key of the camera document's download on the node.
void FillDownloadKey(FCParam& job, const CDevCtlDoc& doc, int node);

// The modeless job window of a conversion after download, as the main frame keeps it.
class IConversionJobWindow {
 public:
  virtual ~IConversionJobWindow() = default;
  // False once the user closed the window.
  virtual bool Exists() const = 0;
  // While a run converts, the window must not go (its conversion is under way on this thread).
  virtual bool IsRunning() const { return false; }
  // Shows the window and starts its conversion (its OK action).
  virtual void StartConversion() = 0;
  // The notice that a converted recording was not opened because of the open-file limit.
  virtual void SetOpenLimitNotice(bool on) = 0;
  virtual bool OpenLimitNotice() const = 0;
  // Shows the notice once, modeless (nothing while it is shown).
  virtual void ShowOpenLimitNotice() = 0;
};

// What the conversion after download reaches around the main frame. Unset hooks answer as a
// program without that part.
struct DownloadConversionHosts {
  // Every open document.
  std::function<std::vector<CLuvexDoc*>()> openDocuments;
  // The control bar's conversion target document (null: none) and whether the camera list bar
  // still lists a document.
  std::function<CLuvexDoc*()> conversionTarget;
  std::function<bool(CLuvexDoc*)> listedInCameraList;
  // Applies the job's output settings to its document and converts the range there; true when
  // the conversion ran.
  std::function<bool(FCParam& job, CLuvexDoc& doc, const FramePos& begin, const FramePos& end)> convertInPlace;
  // CLOSE_CONV_PKVD, and closing a converted document.
  std::function<bool()> closeAfterConversion;
  std::function<void(CLuvexDoc&)> closeDocument;
  // Hands the jobs to the camera list bar (SetContFcParams) and makes the job window over the
  // bar's list (the bound documents by job index, null where none); null when it could not be
  // made.
  std::function<std::unique_ptr<IConversionJobWindow>(const ContFCParams& jobs, const std::vector<CLuvexDoc*>& bound)>
      createJobWindow;
  // The camera list bar's own job window (null: none open).
  std::function<IConversionJobWindow*()> cameraListJobWindow;
  // An error box with a string of the table.
  std::function<void(int stringId)> showError;
};

class CDownloadConversion {
 public:
  // What RunConversionAfterDownload did.
  enum class RunResult {
    NothingPending,    // no set was pending for this kind of download
    NoJobs,            // the working set is empty
    TargetConverted,   // the conversion target was converted in place
    TargetFailed,      // the target's range does not fit the recording (string 285)
    TargetSkipped,     // a target was named but a condition is missing: nothing converted
    JobWindowStarted,  // the job window runs the working set
    JobWindowMissing,  // the job window could not be made
  };

  explicit CDownloadConversion(DownloadConversionHosts hosts);
  ~CDownloadConversion();
  CDownloadConversion(const CDownloadConversion&) = delete;
  CDownloadConversion& operator=(const CDownloadConversion&) = delete;

  DownloadConversionHosts& Hosts() { return hosts_; }

  // --- the two sets and the remembered choices ---
  void SetConversionSetA(const ContFCParams& params);
  void ClearConversionSetA() { setAPending_ = false; }
  void SetConversionSetB(const ContFCParams& params);
  void ClearConversionSetB() { setBPending_ = false; }
  bool IsSetAPending() const { return setAPending_; }
  bool IsSetBPending() const { return setBPending_; }
  const ContFCParams& SetA() const { return setA_; }
  const ContFCParams& SetB() const { return setB_; }
  void SetRememberedChoice(bool withPlan, int32_t value) { (withPlan ? choiceWithPlan_ : choiceWithoutPlan_) = value; }
  int32_t GetRememberedChoice(bool withPlan) const { return withPlan ? choiceWithPlan_ : choiceWithoutPlan_; }

  // --- the download ---
  // One camera's download ended with the file: the first enabled job of set A with the
  // camera's key takes the file. False when none took it (or set A is not pending).
  bool BindDownloadedFile(const std::string& cameraName, const std::string& deviceText, int node,
                          const std::string& path);
  bool BindDownloadedFile(const CDevCtlDoc& doc, int node, const std::string& path);
  // A scene of the user's download is about to start: while a pending set holds a conversion
  // job, the scene is recorded as "<camera key>_<camera number>_<segment>" (once) for the
  // conversion that follows the download. False when nothing was recorded.
  bool RegisterConversionScene(const CDevCtlDoc& doc, const SceneParam& scene);
  // The scenes recorded since the last run of the conversion after a download, in start order.
  const std::vector<std::string>& ConversionScenes() const { return conversionScenes_; }
  // The whole download ended (withPlan: it ran from a multi-download plan, which set B serves).
  // The recorded scenes belong to this download and are forgotten.
  RunResult RunConversionAfterDownload(bool withPlan);
  // The jobs of the last run and the documents they were bound to (by job index).
  const ContFCParams& WorkingSet() const { return working_; }
  CLuvexDoc* BoundDocument(int index) const;

  // Maps a range of positions into the document's recording and writes the mapped positions
  // back; false (positions unchanged) when either falls outside it or the end comes first.
  static bool CheckConversionRange(const CLuvexDoc& doc, FramePos& begin, FramePos& end);

  // --- the job window ---
  IConversionJobWindow* FormatConvDialog() const;
  // Forgets the job window and destroys it; a window whose run still converts is only forgotten
  // and goes once its run has ended.
  void DestroyFormatConvDialog();
  // A recorded file that could not be opened after a conversion because of the open-file
  // limit: flag 1 marks the notice on both job windows; true when either window exists.
  bool MarkOpenLimitReached(int flag);
  // Each job window whose notice is marked shows it.
  void ShowOpenLimitNotices();

 private:
  RunResult ConvertTarget(CLuvexDoc& target);

  DownloadConversionHosts hosts_;
  ContFCParams working_;
  std::unique_ptr<IConversionJobWindow> jobWindow_;
  std::vector<std::unique_ptr<IConversionJobWindow>> retired_;
  bool setAPending_ = false;
  bool setBPending_ = false;
  ContFCParams setA_;
  ContFCParams setB_;
  int32_t choiceWithPlan_ = 0;
  int32_t choiceWithoutPlan_ = 0;
  std::vector<CLuvexDoc*> bound_;
  std::vector<std::string> conversionScenes_;
};

// True when a camera document reports an automatic-download mode other than "OFF".
bool AnyAutoDownloadOn(const std::vector<CDevCtlDoc*>& docs);

}  // namespace pelmora
