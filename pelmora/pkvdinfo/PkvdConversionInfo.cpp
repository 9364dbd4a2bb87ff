// The conversion information: the conversion lines of the property text and the "File
// Information" section.
#include "pelmora/pkvdinfo/PkvdConversionInfo.h"

#include <climits>
#include <vector>

#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/src/InfoText.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

CPkvdConversionInfo::CPkvdConversionInfo(PkvdInfoDocument& document, const SBILIST& convBlocks,
                                         const SBILIST& secondBlocks, std::string outputNumbers,
                                         std::string frameNumbers)
    : CPkvdConversionInfoOf(document, convBlocks, secondBlocks, std::move(outputNumbers), std::move(frameNumbers)) {
  CPkvdConversionInfo::BuildPropertyList();
}

void CPkvdConversionInfo::BuildPropertyList() {
  AppendProperty("Frame_Rate: ", &FrameRate);
  SetProperty(kHeaderLabel, "Frame_Rate: ", &RecFrameRate);
}

void CPkvdConversionInfo::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  ReadConversionLines();
}

void CPkvdPropetyBase::MakeConvEventLists(const SBILIST& convBlocks, const std::string& outputNumbers,
                                          const std::string& frameNumbers, CPropetyItem& frameList,
                                          CPropetyItem& timeList) {
  try {
    const int32_t kind = m_document.GetBlockList().kind;
    if (kind == SBILIST::kMultiTrigger) {
      frameList.Hide();
      timeList.Hide();
    } else if (kind == SBILIST::kBurst) {
      frameList.Set(pkvdinfo_detail::FormatBlockStarts(convBlocks));
      timeList.Set(MakeBlockTimeText(convBlocks));
    } else {
      frameList.Set(outputNumbers);
      timeList.Set(MakeEventTimeText(frameNumbers));
    }
  } catch (...) {
    // The event lines keep what they had.
    pkvdinfo_detail::TraceDropped("MakeConvEventLists");
  }
}

std::string CPkvdPropetyBase::MakeConvBlockInfoText(const SBILIST& convBlocks, const SBILIST& secondBlocks) {
  if (secondBlocks.GetCount() > 0) return secondBlocks.ToText() + "\nBlockInfoUS:" + convBlocks.ToText();
  return convBlocks.ToText();
}

std::string CPkvdPropetyBase::FormatAwbFrameNo(int32_t frame) {
  if (frame == INT32_MIN || frame == INT32_MAX) return "AWB_FRMNO : ";
  return Printf("AWB_FRMNO : %ld", static_cast<long>(frame));
}

namespace {

struct NameValue {
  std::string name;
  std::string value;
};

std::string SetFrameText(int32_t frame, int32_t set) { return set ? Printf("%ld", static_cast<long>(frame)) : ""; }

}  // namespace

void CPkvdPropetyBase::BuildFileInformation(std::string& out, const SBILIST& dialogBlocks, const SBILIST& convBlocks,
                                            const SBILIST& secondBlocks, const std::string& outputNumbers,
                                            const std::string& frameNumbers, const ConvFnoAllBlock& convFrames,
                                            const std::string& fileType, uint32_t fourcc, uint32_t quality,
                                            bool withTable, int32_t awbFrame) {
  const std::string method = m_client.GetRecMethod();
  const SBILIST dialog = dialogBlocks;
  // Ranges and time zeros.
  std::vector<NameValue> ranges, zeros;
  if (dialog.GetCount() > 0) {
    if (dialog.kind != SBILIST::kMultiTrigger || dialog.GetCount() < 2) {
      int32_t start = 0, end = 0;
      dialog.GetFrameBounds(start, end);
      ranges.push_back({"Conversion Range :", Printf(" %ld  -> %ld", static_cast<long>(start), static_cast<long>(end))});
      zeros.push_back({"File T0 :", "0"});
    } else {
      for (size_t i = 0; i < dialog.blocks.size(); ++i) {
        const SBIITEM& b = dialog.blocks[i];
        if (!b.IsDownloadRangeValid()) continue;
        const int n = static_cast<int>(i) + 1;
        ranges.push_back({i == 0 ? std::string("Conversion Range :") : Printf("Conversion Range%d :", n),
                          Printf(" %s  -> %s", SetFrameText(b.dlStart, b.dlStartSet).c_str(),
                                 SetFrameText(b.dlEnd, b.dlEndSet).c_str())});
        zeros.push_back({i == 0 ? std::string("File T0 :") : Printf("File T0 %d :", n), "0"});
      }
    }
  }
  const std::string blockText = m_document.GetConvBlockInfoText(dialog);
  std::string mode, header, table;
  if (dialog.kind != SBILIST::kSingle) {
    if (withTable) table = FormatBlockLines(m_document, outputNumbers, convFrames, dialog, convBlocks, secondBlocks);
    const bool burst = method.find("BURST") != std::string::npos;
    mode = burst ? "Burst" : "Multi-Trigger";
    header = burst ? "Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,Burst Interval,Top Absolute Time,"
                     "Burst Relative Time"
                   : "Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 Time,"
                     "Trigger Frame Time";
  } else {
    if (withTable)
      table = FormatTriggerEventLines(m_document, outputNumbers, frameNumbers, convFrames, convBlocks, secondBlocks);
    const bool event = method.find("EVENT") != std::string::npos;
    mode = event ? "Event" : "Normal";
    header = event ? "Frame No.,Absolute Time,Relative Time,Event Time" : "Frame No.,Absolute Time,Relative Time";
  }
  std::string fourccText;
  // The code's characters, lowest byte first, up to the first zero byte (no code: nothing).
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    fourccText += c;
  }

  std::string& t = out;
  t += "; File Information ------------------------\n";
  t += "File Type : " + fileType + "\n";
  t += Printf("Frame_Rate: %ld\n", static_cast<long>(m_document.GetConvFrameRate()));
  for (const NameValue& r : ranges) t += r.name + r.value + "\n";
  t += "ConversionBlockInfo :" + blockText + "\n";
  if (withTable)
    for (const NameValue& z : zeros) t += z.name + z.value + "\n";
  t += "Recording Mode: " + mode + "\n";
  t += "Field," + header + "\n";
  if (withTable) t += table + "\n";
  t += "Video codec : " + m_document.GetVideoCodecName() + "\n";
  t += "FCC HANDLER : " + fourccText + "\n";
  t += Printf("QUALITY : %lu\n", static_cast<unsigned long>(quality));
  t += FormatAwbFrameNo(awbFrame) + "\n";
  t += "ShutterSpeed : " + m_document.GetShutterText() + "\n";
}

}  // namespace pelmora
