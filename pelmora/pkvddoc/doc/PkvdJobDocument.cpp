#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace {

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text.erase(text.find_last_not_of(' ') + 1);
  return text.substr(first);
}

// Asks the open recording's client; a server failure answers the fallback (and is logged).
template <typename T, typename F>
T Ask(CPkvdDoc& doc, const char* what, T fallback, F&& ask) {
  CPkvdFcClient* client = doc.GetClient();
  if (!client || !doc.IsOpened()) return fallback;
  try {
    return ask(*client);
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("PkvdJobDocument %s: code %d\n", what, e.code);
  } catch (const platform::com::ComException& e) {
    ulvo::DebugOutput("PkvdJobDocument %s: %s\n", what, e.what());
  }
  return fallback;
}

}  // namespace

std::string PkvdJobDocument::GetPathName() const { return doc_.GetFullPath(); }
int PkvdJobDocument::GetFrameRate() const { return doc_.GetFrameRate(); }
SBILIST PkvdJobDocument::GetBlockList() const { return doc_.blockList; }
FramePos PkvdJobDocument::GetFirstPos() const { return doc_.GetFirstPos(); }
FramePos PkvdJobDocument::GetLastPos() const { return doc_.GetLastPos(); }
FramePos PkvdJobDocument::GetRangeStartPos() const { return doc_.GetStartPos(); }
FramePos PkvdJobDocument::GetRangeEndPos() const { return doc_.GetEndPos(); }
std::string PkvdJobDocument::GetTriggerText() const { return doc_.recordMode; }

void PkvdJobDocument::GetOutputImageSize(int32_t& width, int32_t& height) { doc_.GetOutputFrameSize(width, height); }

bool PkvdJobDocument::IsOlderRecorder() { return doc_.IsViFile(); }

int32_t PkvdJobDocument::GetConvImageSize(int16_t kind) {
  return Ask<int32_t>(doc_, "GetConvImageSize", 0, [kind](CPkvdFcClient& c) { return c.GetConvImageSize(kind); });
}

int PkvdJobDocument::GetFileCount() {
  CPkvdFcClient* client = doc_.GetClient();
  return client ? client->GetFileCount() : 0;
}

bool PkvdJobDocument::SaveJobConvParam(const FCParam& job, const std::string& path) {
  // The job's range, output type and codec settings are the document's while its parameter
  // file is written (with the range); the document's own come back afterwards.
  const SBILIST blocks = doc_.blockList;
  const FramePos start = doc_.GetStartPos(), end = doc_.GetEndPos();
  const PkvdConversionSettings kept = doc_.conversion;
  ApplyJobRange(job);
  PkvdConversionSettings& c = doc_.conversion;
  const FCTypeParam& t = job.type;
  c.typeText = job.GetExtension();
  c.codecText = t.codecName;
  c.fourcc = t.codecCode;
  c.quality = t.quality;
  c.keyFrames = t.keyFrameInterval;
  c.dataRate = t.dataRate;
  c.codecState = t.codecState;
  c.aviScale = t.aviRateScale;
  c.aviRate = t.aviRate;
  c.motionJpeg = t.softwareMjpeg != 0;
  c.avi2 = t.secondAviFormat != 0;
  CConvCarsParam param;
  doc_.FillConvParam(param, true);
  if (doc_.blockList.kind == SBILIST::kSingle) {
    // A recording of one block keeps its range only in the document's positions, which the
    // parameter file takes only for burst recordings: the job's range goes in as the single
    // frame range, so that the batch converter converts the frames the job names.
    const int32_t rate = doc_.GetFrameRate() > 0 ? doc_.GetFrameRate() : 1;
    param.beginFrame = job.rangeBeginFrame;
    param.endFrame = job.rangeEndFrame;
    param.SetBlockBeginTime(0, static_cast<double>(job.rangeBeginFrame) / rate);
    param.SetBlockEndTime(0, static_cast<double>(job.rangeEndFrame) / rate);
  }
  const bool written = param.Write(path);
  doc_.conversion = kept;
  doc_.blockList = blocks;
  doc_.SetStartPos(start);
  doc_.SetEndPos(end);
  return written;
}

FramePos PkvdJobDocument::JobPos(int32_t frame, bool end) const {
  // A job over one block holds the recording's own frame numbers; over the blocks of a burst
  // recording, the running numbers of the block list. The blocks of a multi-block recording
  // count their own frames: the range begins in the first block and ends in the last one.
  const SBILIST& blocks = doc_.blockList;
  if (!blocks.HasBlocks() || blocks.GetCount() < 2) return FramePos{doc_.GetFirstPos().block, frame};
  if (blocks.kind == SBILIST::kMultiTrigger) {
    const SBIITEM* b = end ? blocks.LastValidBlock() : blocks.FirstValidBlock();
    if (b) return FramePos{b->blockNo, std::clamp(frame, b->recStart, b->recEnd)};
  }
  return doc_.PosFromFrameNumber(frame);
}

int PkvdJobDocument::ConvertJob(const FCParam& job, ConvertingHost& host) {
  // The document's own ranges, settings and writer host come back however the conversion ends.
  struct Restore {
    CPkvdDoc& doc;
    SBILIST blocks = doc.blockList;
    FramePos start = doc.GetStartPos(), end = doc.GetEndPos();
    PkvdConversionSettings settings = doc.conversion;
    int32_t rateLimit = doc.GetConvFrameRateLimit();
    ConvertingHost* host = CPkvdDoc::ConvertingHostHook();
    ~Restore() {
      CPkvdDoc::ConvertingHostHook() = host;
      doc.conversion = settings;
      doc.SetConvFrameRateLimit(rateLimit);
      doc.blockList = blocks;
      doc.SetStartPos(start);
      doc.SetEndPos(end);
    }
  } restore{doc_};
  PrepareJobDocument(job);
  CPkvdDoc::ConvertingHostHook() = &host;
  return doc_.StartConversion(0);
}

void PkvdJobDocument::ApplyJobRange(const FCParam& job) {
  if (job.rangeMode == 1) {
    // Every block converts the job's range.
    std::map<int16_t, std::pair<double, double>> ranges;
    for (const SBIITEM& b : doc_.blockList.blocks) ranges[b.blockNo] = {job.rangeBeginTime, job.rangeEndTime};
    doc_.SetBlockRanges(ranges);
    return;
  }
  doc_.SetStartPos(JobPos(job.rangeBeginFrame, false));
  doc_.SetEndPos(JobPos(job.rangeEndFrame, true));
}

void PkvdJobDocument::PrepareJobDocument(const FCParam& job) {
  ApplyJobRange(job);
  PkvdConversionSettings& c = doc_.conversion;
  const FCTypeParam& t = job.type;
  c.typeText = job.GetExtension();
  c.codecText = t.codecName;
  c.fourcc = t.codecCode;
  c.quality = t.quality;
  c.keyFrames = t.keyFrameInterval;
  c.dataRate = t.dataRate;
  c.codecState = t.codecState;
  c.aviScale = t.aviRateScale;
  c.aviRate = t.aviRate;
  c.motionJpeg = t.softwareMjpeg != 0;
  c.avi2 = t.secondAviFormat != 0;
  c.channels = GetConvTypeChannels(t.type);
  c.bitDepth = GetConvTypeBitCount(t.type);
  GetConvTypeColorName(t.type, c.imageType);
  doc_.SetConvFrameRateLimit(t.convFrameRate);
  // A sequence goes into a folder of its save name, one numbered file per frame.
  std::string output = job.GetOutputPath();
  if (job.IsSequenceType()) {
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    output += "/" + job.GetSaveName() + "." + job.GetExtension();
  }
  c.outputPath = output;
}

int64_t PkvdJobDocument::GetFrameLength() {
  return Ask<int64_t>(doc_, "FrameLength", 0, [](CPkvdFcClient& c) { return int64_t{c.GetFrameLength()}; });
}

std::string PkvdJobDocument::GetDeviceTypeText() {
  return Ask<std::string>(doc_, "DrpType", {}, [](CPkvdFcClient& c) { return Trimmed(c.GetDrpType()); });
}

bool PkvdJobDocument::GetHeadVariant() {
  return Ask<bool>(doc_, "CamHeadType", false, [](CPkvdFcClient& c) { return Trimmed(c.GetCamHeadType()) == "B1S4"; });
}

std::string PkvdJobDocument::GetCameraInfoText() {
  std::string text;
  doc_.BuildInformation(text);
  return text;
}

}  // namespace pelmora
