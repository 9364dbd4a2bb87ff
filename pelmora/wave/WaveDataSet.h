#pragma once
// One waveform recording in memory: the wave blocks of every acquisition device, the graph
// configurations stored with them, a comment and the wave file it belongs to. Documents that
// show it attach and detach; the last detach writes changes back to the file (a failed
// write-back is reported with the file's name and retry or another file offered, never lost
// silently) and deletes the data set. Changes are announced to the attached documents through
// IWaveDataListener.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveBlock.h"

namespace pelmora {

class CPelmoraErrLog;

// What a document showing waveform data implements: its waveform views refresh.
class IWaveDataListener {
 public:
  virtual ~IWaveDataListener() = default;
  // flags: 1 graphs, 2 list, 4 comment.
  virtual void UpdateWaveViews(int flags) = 0;
  // A full refresh of graphs and list (documents whose waveform pane exists).
  virtual void RefreshWaveViews() { UpdateWaveViews(1 | 2); }
};

inline constexpr int kWaveUpdateGraphs = 1;
inline constexpr int kWaveUpdateList = 2;
inline constexpr int kWaveUpdateComment = 4;

inline constexpr const char* kCommentSection = "USER_INFO";
inline constexpr const char* kCommentKey = "COMMENT";

// The comment as the file property stores it, and back: line breaks as backslash-n, a
// backslash-n of the text as two backslashes and n. Line breaks come back as CR LF, also those
// of LF or CR alone.
std::string CommentToProperty(const std::string& comment);
std::string CommentFromProperty(const std::string& stored);

// The wave-file add-in for a path (by the extension after the last "."), or null.
using WaveAddinFinder = std::function<std::unique_ptr<AIWio>(const std::string& path)>;
// The add-in among `tables` (kind 109, in list order) whose extension equals the path's without
// regard to case; the search stops at the first table that is not valid.
std::unique_ptr<AIWio> FindWaveFileAddinIn(const std::vector<addin::AIHFT>& tables, const std::string& path);
// The open dialog's file types of wave-file tables: {filter text, extension} of each usable
// table in order, up to the first unusable one.
std::vector<std::pair<std::string, std::string>> WaveFileTypesOf(const std::vector<addin::AIHFT>& tables);
// The open dialog's filter: "<filter>|*.<extension>|" per valid table (up to the first that is
// not valid), then "All Files (*.*)|*.*|" and "|".
std::string BuildWaveFileFilter(const std::vector<addin::AIHFT>& tables);

class CWaveDataSet {
 public:
  explicit CWaveDataSet(WaveAddinFinder finder);
  ~CWaveDataSet();
  CWaveDataSet(const CWaveDataSet&) = delete;
  CWaveDataSet& operator=(const CWaveDataSet&) = delete;

  // Takes the blocks over (memory of AllocWaveMemory) and adds a default configuration.
  void CreateFromBlocks(std::vector<WaveBlockMemory> blocks, const GraphDefaults& defaults);
  // Reads blocks, configurations and comment of a wave file; the add-in's close result, or 0.
  int LoadFromFile(const std::string& path);
  // Why the last LoadFromFile gave no block: no add-in reads the file, the add-in refused it
  // (with the reason it gives, when it gives one), or the file holds no block.
  enum class LoadFailure { kNone, kNoAddin, kRefused, kNoBlock };
  LoadFailure GetLoadFailure() const { return loadFailure_; }
  const std::string& GetLoadFailureDetail() const { return loadFailureDetail_; }
  // Writes a new wave file (ranged: only the samples between start and end); the add-in's
  // result. The data set counts as saved only when it answered 1.
  int Write(const std::string& path, bool ranged = false, double start = 0.0, double end = 0.0);
  // Sets the comment property of the file; 1 when it was set and the file closed.
  int SaveComment(const std::string& path);

  void SetComment(const std::string& text, IWaveDataListener* except = nullptr);
  const std::string& GetComment() const { return comment_; }
  const std::string& GetPath() const { return path_; }
  int GetRefCount() const { return refCount_; }
  int GetBlockCount() const { return static_cast<int>(blocks_.size()); }
  const WaveBlockMemory* GetBlock(int index) const;
  WaveBlockAccessor Block(int index) const;
  // A file that carries no graph settings is shown with the defaults acquired blocks get (the
  // data set is not marked changed for it: nothing is written back).
  void EnsureGraphConfig(const GraphDefaults& defaults);
  int GetGraphConfigCount() const { return static_cast<int>(configs_.size()); }
  // An index out of range gives the first configuration (an empty one when there is none).
  const GraphConfig& GetGraphConfig(int index) const;
  int ReplaceGraphConfig(int index, const GraphConfig& config);
  int IsLinearEquationApplied(int block, int channel) const;

  // T=0 of every block: a new offset in samples, then first and last sample move with it.
  int SetTimeZero(double milliseconds);
  int ShiftTimeZero(double milliseconds);
  int ResetTimeZero() { return SetTimeZero(0.0); }
  int SetTimeZeroSample(std::int32_t samples);

  // The text of the "Properties..." window. `text(id)` gives a string of the table; an empty
  // answer takes the English text.
  std::string GetInformationText(const std::function<std::string(int)>& text = {}) const;

  int Attach(IWaveDataListener* document);
  // The remaining count; at 0 the data set writes itself back and deletes itself. A data set
  // whose count is already 0 is left alone and answers 1.
  int Detach(IWaveDataListener* document);
  void NotifyDocuments(int flags) const;
  void NotifyDocumentsExcept(int flags, IWaveDataListener* except) const;
  void RefreshViews() const;

  void SetModified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  bool IsCommentModified() const { return commentModified_; }
  void FreeBlocks();

  // Where the write-back at the last detach reports a failure: the error log, and a choice of
  // another file (null or an empty answer: no other file).
  CPelmoraErrLog* errorLog = nullptr;
  std::function<std::string(const std::string& failedPath)> chooseOtherPath;

 private:
  void AddDefaultGraphConfig(const GraphDefaults& defaults);
  std::unique_ptr<AIWio> FindAddin(const std::string& path) const;
  int ApplyTimeZero(const std::function<std::int64_t(const WaveBlockAccessor&)>& offsetOf);
  // The destructor's write-back with its report; true when nothing is left unsaved.
  bool WriteBack();

  WaveAddinFinder finder_;
  int refCount_ = 0;
  std::string path_;
  std::vector<WaveBlockMemory> blocks_;
  std::vector<GraphConfig> configs_;
  std::string comment_;
  LoadFailure loadFailure_ = LoadFailure::kNone;
  std::string loadFailureDetail_;
  bool modified_ = false;
  bool commentModified_ = false;
  std::set<IWaveDataListener*> documents_;
};

// Each distinct data set of the list runs RefreshViews once.
void RefreshWaveDataOf(const std::vector<CWaveDataSet*>& dataSets);

// rate x seconds, rounded half away from zero.
std::int64_t SecondsToSamples(double seconds, int rate);

}  // namespace pelmora
