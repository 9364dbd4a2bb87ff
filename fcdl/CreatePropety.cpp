#include "fcdl/CreatePropety.h"

#include <cstdio>

#include "fcdl/FrameInfo.h"
#include "fcdl/FrameScaling.h"
#include "fcdl/PlayTexts.h"
#include "fcdl/RecInf.h"

namespace fcdl {

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

int32_t RecordingRate(const CPkvHedBuf& header) {
  const auto* fsz = header.GetFsz();
  return fsz ? static_cast<int32_t>(fsz->GetFrameRate()) : 0;
}

int32_t PassRate(const FcTextParams& params) {
  return params.FcConvPps > INT32_MAX ? 0 : static_cast<int32_t>(params.FcConvPps);
}

bool BlockMode(const CPkvHedBuf& header) {
  return header.GetPlay() != nullptr && header.GetPlay()->GetTriggerMode() == 4;
}

// Output numbers of block b's transferred range.
struct OutputRange {
  long long first = 0;
  long long last = -1;
};
OutputRange OutputRangeOf(const CPkvHedBuf& header, const FcTextParams& params, int b) {
  const JdGnBlks& blocks = *header.blocks;
  int32_t first = 0, last = -1;
  blocks.TransferRange(b, first, last);
  const int32_t r = RecordingRate(header), p = PassRate(params);
  return {FirstOutputFrame(first, r, p, b, blocks), LastOutputFrame(last, r, p, b, blocks)};
}

int LastTransferring(const JdGnBlks& blocks) {
  int found = -1;
  for (int b = 0; b < blocks.BlockCount(); ++b)
    if (blocks.Transferred(b) != 0) found = b;
  return found;
}

void AddLine(std::string& text, const std::string& line) {
  if (!line.empty()) text += line + "\n";
}

}  // namespace

std::string CCreatePropety::FileTypeLine(const std::string& extension) {
  return "File Type : ." + extension;
}

std::string CCreatePropety::FrameRateLine(const CPkvHedBuf& header, const FcTextParams& params) {
  const int32_t r = RecordingRate(header), p = PassRate(params);
  return Format("Frame_Rate: %ld", static_cast<long>(p != 0 && r >= p ? p : r));
}

std::string CCreatePropety::ConversionRangeLine(const CPkvHedBuf& header, const FcTextParams& params) {
  if (!header.blocks) return {};
  const JdGnBlks& blocks = *header.blocks;
  if (BlockMode(header)) {
    const int firstBlock = blocks.NextTransferred(0), lastBlock = LastTransferring(blocks);
    if (firstBlock < 0) return {};
    return Format("Conversion Range : %lld  -> %lld", OutputRangeOf(header, params, firstBlock).first,
                  OutputRangeOf(header, params, lastBlock).last);
  }
  std::string text;
  for (int b = 0; b < blocks.BlockCount(); ++b) {
    if (blocks.Transferred(b) == 0) continue;
    const OutputRange o = OutputRangeOf(header, params, b);
    text += b == 0 ? std::string("Conversion Range : ") : Format("\nConversion Range%d : ", b + 1);
    text += Format("%d  -> %d", static_cast<int>(o.first), static_cast<int>(o.last));
  }
  return text;
}

std::string CCreatePropety::BlockInfoLine(const CPkvHedBuf& header, const FcTextParams& params) {
  if (!header.blocks) return {};
  const JdGnBlks& blocks = *header.blocks;
  std::string text = Format("ConversionBlockInfo :%d", blocks.BlockCount());
  for (int b = 0; b < blocks.BlockCount(); ++b) {
    OutputRange o;
    if (blocks.Transferred(b) != 0) o = OutputRangeOf(header, params, b);
    text += Format("/%d %lld..%lld", b, o.first, o.last);
  }
  return text;
}

std::string CCreatePropety::FileT0Line(const CPkvHedBuf& header) {
  if (BlockMode(header)) return "File T0 :0";
  if (!header.blocks) return {};
  std::string text;
  for (int b = 0; b < header.blocks->BlockCount(); ++b) {
    if (header.blocks->Transferred(b) == 0) continue;
    text += b == 0 ? std::string("File T0 :0") : Format("\nFile T0 %d :0", b + 1);
  }
  return text;
}

std::string CCreatePropety::RecordingList(const CPkvHedBuf& header, const FcTextParams& params) {
  if (!header.blocks || !header.GetPlay()) return {};
  JdFrameInfo info;
  info.Bind(header.GetGen(), header.GetPlay(), header.GetFsz(), header.etime.get(), header.blocks.get());
  jdsaveinf list(*header.blocks, info, RecordingRate(header), params.FcConvPps);
  return list.MakeList(header.GetPlay()->GetRecMethod());
}

std::string CCreatePropety::ShutterLine(const CPkvHedBuf& header) {
  if (!header.GetPlay() || !header.GetGen() || !header.GetFsz()) return "ShutterSpeed : ";
  return "ShutterSpeed : " + ShutterText(*header.GetPlay(), *header.GetGen(), *header.GetFsz());
}

std::string CCreatePropety::FormatLine1(const FcTextParams&, const OutputInfo&) { return {}; }
std::string CCreatePropety::FormatLine2(const FcTextParams&) { return {}; }
std::string CCreatePropety::FormatLine3(const FcTextParams&) { return {}; }

std::string CCreatePropety::WbFrameLine(const CPkvHedBuf& header, const FcTextParams& params) {
  const auto* play = header.GetPlay();
  if (play == nullptr || play->GetWhiteBalance() != 0 || !header.blocks) return "AWB_FRMNO : ";
  const JdGnBlks& blocks = *header.blocks;
  const int b = blocks.NextTransferred(0);
  long long frame = 0;
  if (b >= 0) {
    frame = OutputRangeOf(header, params, b).first;
  } else {
    frame = FirstOutputFrame(0, RecordingRate(header), PassRate(params), 0, blocks);
  }
  return Format("AWB_FRMNO : %d", static_cast<int>(frame));
}

std::string CCreatePropety::Make(const std::string& extension, const CPkvHedBuf& header,
                                 const FcTextParams& params, const OutputInfo& output, bool withT0) {
  std::string text;
  AddLine(text, FileTypeLine(extension));
  AddLine(text, FrameRateLine(header, params));
  AddLine(text, ConversionRangeLine(header, params));
  AddLine(text, BlockInfoLine(header, params));
  if (withT0) AddLine(text, FileT0Line(header));
  text += RecordingList(header, params);
  AddLine(text, FormatLine1(params, output));
  AddLine(text, FormatLine2(params));
  AddLine(text, FormatLine3(params));
  AddLine(text, WbFrameLine(header, params));
  AddLine(text, ShutterLine(header));
  return text;
}

std::string CCreatePropety::CreateText(const std::string& extension, const CPkvHedBuf& header,
                                       const FcTextParams& params, const OutputInfo& output) {
  return Make(extension, header, params, output, true);
}

std::string CCreatePropety::CreateFileInfoText(const std::string& extension, const CPkvHedBuf& header,
                                               const FcTextParams& params, const OutputInfo& output) {
  return Make(extension, header, params, output, false);
}

std::string CCreateAviProp::FormatLine1(const FcTextParams&, const OutputInfo& output) {
  return "Video codec : " + output.codecDescription;
}

std::string CCreateAviProp::FormatLine2(const FcTextParams& params) {
  // The handler code's four characters as they lie in the file.
  std::string fourcc;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((params.FcAviFcc >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    fourcc += c;
  }
  return "FCC HANDLER : " + fourcc;
}

std::string CCreateAviProp::FormatLine3(const FcTextParams& params) {
  return Format("QUALITY : %ld", static_cast<long>(params.FcAviQuality));
}

std::string CCreateJpegProp::FormatLine3(const FcTextParams& params) {
  return Format("QUALITY : %ld", static_cast<long>(params.FcAviQuality));
}

std::unique_ptr<CCreatePropety> MakePropetyBuilder(int32_t fileType) {
  if (IsAviOutput(fileType)) return std::make_unique<CCreateAviProp>();
  if (fileType == 5) return std::make_unique<CCreateJpegProp>();
  return std::make_unique<CCreatePropety>();
}

std::string OutputInformationText(const CPkvHedBuf& header, const FcTextParams& params,
                                  const OutputInfo& output, const std::string& extension) {
  return MakePropetyBuilder(params.FcFileType)
      ->CreateText(extension.empty() ? OutputExtension(params.FcFileType) : extension, header, params, output);
}

}  // namespace fcdl
