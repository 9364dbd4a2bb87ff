// Waveforms recorded with the cameras: the devices checked, notified and prepared with the
// cameras' timing before ARM, their blocks collected into one waveform attached to the camera
// documents when the recordings end, and the waveform saved beside downloads.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "addin/common/WaveLayout.h"
#include "common/FrameTime.h"
#include "pelmora/cambar/AcqWaveTime.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kStringDeviceNotConnected = 987;
constexpr int kStringCheckAcqConfig = 988;
constexpr int kStringForceArm = 912;
constexpr int kParamFrameCount = 2512;  // the camera's recorded frames (a field of R_CFSZ)
constexpr int kParamRecordRate = 2502;
constexpr int kAcqNotifyReady = 3;      // event code that ends the devices' preparation

// The camera timing entry of a document, as the acquisition add-ins take it.
addin::CameraTimingEntry WaveTimingEntry(CDevCtlDoc* doc) {
  addin::CameraTimingEntry entry;
  const int32_t frames = doc->GetParamLong(kParamFrameCount);
  entry.recordedFrames = static_cast<uint32_t>(frames);
  entry.frameRate = static_cast<uint32_t>(std::strtoul(doc->GetParamText(kParamRecordRate).c_str(), nullptr, 10));
  entry.cameraValue = static_cast<int16_t>(doc->GetSegmentCount());
  entry.triggerMode = static_cast<uint16_t>(CLuvexDoc::ParseTriggerMode(doc->GetRecTriggerSelectText()));
  entry.preTriggerFrames = static_cast<uint32_t>(doc->GetTriggerValue());
  entry.lastFrame = static_cast<int32_t>(static_cast<uint32_t>(frames) - 1u);
  entry.exactFrame = doc->m_tableEntry.IsQvSeries() ? 1 : 0;
  return entry;
}

// The eight date-time fields of the first trigger of the document's recording: the entry of
// its trigger-time list, else the time its block list gives (documents without a list).
std::array<int32_t, 8> WaveTriggerFields(CDevCtlDoc* doc) {
  AbsTime t;
  std::string text;
  if (!GetFirstTriggerTime(doc->GetFrameRate(), doc->GetBlockList(), doc->triggerTimes, t, text) &&
      !doc->triggerTimes.GetTime(0, t))
    return {};
  return {t.date.year, t.date.month, t.date.day, t.date.hour, t.date.minute, t.date.second, t.millisecond,
          t.microsecond};
}

uint32_t WaveBlockSizeField(const WaveBlockMemory& block) {
  const uint8_t* p = block.data + addin::block_head::kBlockSize;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

WaveAddinFinder ProgramWaveFinder() {
  if (CWaveAddinHost* host = WaveAddinHost()) return host->Finder();
  return {};
}

}  // namespace

bool CZeloBar::CheckAcqDevices() {
  std::string names;
  for (const AcqDeviceEntry& device : m_acqDevices) {
    if (!device.wrapper || device.wrapper->CheckDevice(device.handle) != 0) continue;
    if (!names.empty()) names += ",";
    names += device.name;
  }
  if (names.empty()) return true;
  const std::string text = FormatBarText(LoadString(kStringDeviceNotConnected), {names}) +
                           FormatBarText(LoadString(kStringCheckAcqConfig), {names});
  pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
  return false;
}

bool CZeloBar::NotifyAcq(int code) {
  if (!CheckAcqDevicesIfInUse()) return false;
  if (code == kAcqNotifyReady) m_acqPrepared = 0;
  if (!m_acqEnabled) return false;
  for (const AcqDeviceEntry& device : m_acqDevices)
    if (device.use == 1 && device.wrapper) device.wrapper->Notify(device.handle, code);
  return true;
}

bool CZeloBar::PrepareAcqForArm() {
  if (m_acqPrepared) return true;
  m_acqEnabled = 0;
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  if (docs.empty()) return false;
  std::vector<CDevCtlDoc*> connected;
  for (CDevCtlDoc* doc : docs)
    if (doc->IsCameraConnected()) connected.push_back(doc);
  if (!IsAcqInUse()) {
    for (CDevCtlDoc* doc : connected) DropWaveform(doc);
    return true;
  }
  std::set<int> conflicts;
  std::vector<addin::CameraTimingEntry> table;
  for (CDevCtlDoc* doc : connected) {
    std::set<int> rows;
    CollectWaveInputConflicts(doc, rows);
    if (!rows.empty()) {
      conflicts.insert(rows.begin(), rows.end());
      break;
    }
    table.push_back(WaveTimingEntry(doc));
  }
  if (!conflicts.empty()) {
    std::string text;
    FormatWaveInputWarning(conflicts, text);
    text += LoadString(kStringForceArm);
    if (pw::messageBox(text, {}, pw::MB_YESNO | pw::MB_ICONWARNING, BoxOwner()) != pw::IDYES) return false;
  } else {
    m_acqEnabled = 1;
  }
  for (CDevCtlDoc* doc : connected) DropWaveform(doc);
  if (m_acqEnabled) {
    bool tableSent = false;
    for (const AcqDeviceEntry& device : m_acqDevices) {
      if (device.use != 1 || !device.wrapper) continue;
      if (!tableSent) {
        device.wrapper->ResetCameraTable(static_cast<int>(table.size()));
        for (size_t i = 0; i < table.size(); ++i) device.wrapper->SetCameraEntry(static_cast<int>(i), &table[i]);
        tableSent = true;
      }
      device.wrapper->Prepare(device.handle);
    }
    m_acqPrepared = 1;
  }
  return true;
}

void CZeloBar::CollectWaveforms(const std::vector<CDevCtlDoc*>& docs) {
  if (!IsAcqInUse() || !m_acqEnabled || docs.empty()) return;
  std::vector<CDevCtlDoc*> connected;
  for (CDevCtlDoc* doc : docs)
    if (doc && doc->IsCameraConnected()) connected.push_back(doc);
  std::array<int32_t, 8> trigger{};
  bool relative = false;
  if (!connected.empty()) {
    trigger = WaveTriggerFields(connected.front());
    relative = connected.front()->triggerTimes.Mode() > 0;
  }
  std::vector<WaveBlockMemory> blocks;
  for (const AcqDeviceEntry& device : m_acqDevices) {
    if (device.use == 0 || !device.wrapper) continue;
    const int reported = device.wrapper->GetBlockSize(device.handle);
    // A size beyond the limit, or too small for the block's head and header, is not reserved:
    // the device is passed over like one that has no block.
    if (reported < static_cast<int>(addin::kChannelRecordsOffset) ||
        static_cast<size_t>(reported) > kMaxWaveBlockBytes) {
      if (reported != 0) Log("CZeloBar::CollectWaveforms: " + device.name + " reported a block of " +
                             std::to_string(reported) + " bytes; skipped");
      continue;
    }
    WaveBlockMemory block{static_cast<uint8_t*>(AllocWaveMemory(static_cast<size_t>(reported))),
                          static_cast<size_t>(reported)};
    if (block.data == nullptr) continue;
    const int read = device.wrapper->ReadBlock(device.handle, block.data);
    const uint32_t filled = WaveBlockSizeField(block);
    if (read == 0 || filled < addin::kChannelRecordsOffset || filled > block.size) {
      Log("CZeloBar::CollectWaveforms: the block of " + device.name + " does not fit what was reserved; skipped");
      FreeWaveMemory(block.data);
      continue;
    }
    CopyTimeToWaveBlock(trigger, {block.data, block.size});
    block.data[addin::block_head::kFlags] = relative ? 1 : 0;
    blocks.push_back(block);
  }
  if (blocks.empty()) return;
  IWaveLink* link = MakeWaveform(std::move(blocks));
  if (link == nullptr) return;
  int taken = 0;
  for (CDevCtlDoc* doc : connected) {
    DropWaveform(doc);
    if (doc->GetViewFrame()) doc->LinkWaveToFrame(link);
    else doc->AttachWaveLink(link);
    if (doc->GetWaveLink() == link) ++taken;
  }
  if (taken == 0) {
    // No document took the waveform: it goes with its data.
    if (auto* own = dynamic_cast<CWaveLink*>(link)) delete own->Data();
    delete link;
  }
}

IWaveLink* CZeloBar::MakeWaveform(std::vector<WaveBlockMemory> blocks) {
  if (makeWaveform) return makeWaveform(std::move(blocks));
  WaveAddinFinder finder = waveFileAddin ? WaveAddinFinder(waveFileAddin) : ProgramWaveFinder();
  auto* data = new CWaveDataSet(std::move(finder));
  data->CreateFromBlocks(std::move(blocks), ApplicationGraphDefaults());
  return new CWaveLink(data);
}

void CZeloBar::DropWaveform(CDevCtlDoc* doc) {
  if (doc == nullptr || doc->GetWaveLink() == nullptr) return;
  doc->ReleaseWaveLink();
  if (CLuvexChildFrame* frame = doc->GetViewFrame()) frame->CollapseGraph();
}

void CZeloBar::DetachAllWaveforms() {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected()) continue;
    DropWaveform(doc);
    doc->ClearItemList();
  }
}

IWaveLink* CZeloBar::GetFirstWaveform() {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  for (CDevCtlDoc* doc : docs)
    if (doc->IsCameraConnected()) return doc->GetWaveLink();
  return nullptr;
}

bool CZeloBar::SaveWaveFile(const std::string& path, bool ranged, double start, double end) {
  auto* link = dynamic_cast<CWaveLink*>(GetFirstWaveform());
  CWaveDataSet* data = link ? link->Data() : nullptr;
  if (data == nullptr) return false;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  const int written = data->Write(path, ranged, start, end);
  if (written == 1 && !data->GetComment().empty() && data->SaveComment(path) != 1)
    Log("CZeloBar::SaveWaveFile: the comment could not be written to " + path);
  return written == 1;
}

bool CZeloBar::SaveWaveForPlan(const ContDownloadParam& plan) {
  if (!IsAcqInUse() || !m_acqEnabled || HasNoWaveform()) return true;
  if (plan.GetSceneCount() == 0) return false;
  double start = std::numeric_limits<double>::max();
  double end = -std::numeric_limits<double>::max();
  for (const SceneParam& scene : plan.scenes) {
    if (!scene.checked) continue;
    start = std::min(start, scene.saveRange.start);
    end = std::max(end, scene.saveRange.end);
  }
  return SaveWaveFile(plan.waveFilePath, true, start, end);
}

bool CZeloBar::SaveWaveForDownload() {
  if (!IsAcqInUse()) return true;
  std::string path;
  GetWaveFilePath(path);
  double start = std::numeric_limits<double>::max();
  double end = -std::numeric_limits<double>::max();
  if (!m_singleSceneDownload) {
    const ZeloBarOptions options = Opt();
    bool any = false;
    for (const SceneParam& scene : m_downloadParam.scenes) {
      if (!scene.checked) continue;
      any = true;
      double s = scene.saveRange.start, e = scene.saveRange.end;
      if (scene.saveRangeSet) {
        const int rate = scene.recordRate;
        for (int b = 0; rate > 0 && b < scene.blocks.GetCount(); ++b) {
          int32_t first = 0, last = -1;
          if (!TimesToFrameRange(scene.blocks, rate, b, scene.saveRange.start, scene.saveRange.end, first, last))
            continue;
          s = FrameToSceneTime(scene.blocks, rate, rate, first);
          e = FrameToSceneTime(scene.blocks, rate, rate, last);
          break;
        }
      } else if (options.pkvdDownloadRange) {
        if (!options.invalidDloadRangeBeg && options.downloadRangeBegin != kRangeOpenStart)
          s = options.downloadRangeBegin;
        if (!options.invalidDloadRangeEnd && options.downloadRangeEnd != kRangeOpenEnd) e = options.downloadRangeEnd;
      }
      start = std::min(start, s);
      end = std::max(end, e);
    }
    if (!any) return false;
  } else {
    if (m_downloadParam.GetSceneCount() == 0 || m_downloadParam.GetScene(0).document == nullptr) return false;
    CDevCtlDoc* doc = m_downloadParam.GetScene(0).document;
    const int rate = doc->GetFrameRate();
    if (rate <= 0) return false;
    // Frame times follow the recording's blocks (a burst's later blocks start later).
    start = doc->FrameToTime(doc->GetFirstPos().frame, rate) / 1000.0;
    end = doc->FrameToTime(doc->GetLastPos().frame, rate) / 1000.0;
  }
  return SaveWaveFile(path, true, start, end);
}

bool CZeloBar::SaveWholeWave(const std::string& path) {
  return IsAcqInUse() && SaveWaveFile(path, false, 0.0, 0.0);
}

}  // namespace pelmora
