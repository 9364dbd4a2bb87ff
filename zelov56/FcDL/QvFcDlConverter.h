#pragma once
// The QV download converter: the recording header collected as it arrives (the model's
// QvPkvHed, which keeps the bytes as received for the ".pkh"), then the conversion steps of the
// model's QV frame converter for the download's conversion states. The same object converts a
// QV recording held in memory, fed in pieces of any size (AddHeader, AddFrames, End), through
// the same frame walk as a download.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/FcDlConverter.h"
#include "zelov56/FcDL/FcDlState.h"
#include "zelov56/FcDL/QvFcStrategies.h"
#include "zelov56/FcDL/QvPkvFcBase.h"
#include "zelov56/IMC/ImcConverter.h"

namespace zelov56 {

class CQvFcDlConverter : public CFcDlConverter {
 public:
  // `converter` one of MakeQvConverter's.
  CQvFcDlConverter(std::unique_ptr<CPkvFcBase> converter, const ServerConfig& config = ServerConfig::V5());
  ~CQvFcDlConverter() override;

  // ---- the download's steps that differ ----
  using CFcDlConverter::AddHeader;
  size_t AddHeader(const uint8_t* data, size_t size) override;
  bool HeaderComplete() const override;
  // The header bytes exactly as the camera sent them.
  void SaveHeader(const std::string& path) override;
  void Prepare() override;
  // When the recording's frames carry usable stamps: each block's row from the first three
  // answers of the first list naming it (slots 0, 1 and 4) and the first two of the second
  // (slots 2 and 3); for the event modes (record modes 3 to 5) block 0's further answers go to
  // the event lists A and B. An answer without a stamp text gives an empty stamp.
  void TakeTimeStamps(const std::vector<CWkTmsData>& first, const std::vector<CWkTmsData>& second) override;
  // The recording's strategy (T3 compatible or K-HED forms) when it is not the standard one.
  StFcQVstandard* FrameStrategy(FcFramesRecord& frames) override;
  // A frame forced as an event frame is marked so in its frame information.
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame, bool forceEvent) override;

  // The strategy the walk took (null: the standard one).
  const StFcQvRecords* Strategy() const { return strategy_.get(); }
  QvPkvFc& Qv() { return *qv_; }

 private:
  QvPkvFc* qv_;
  std::unique_ptr<QvPkvHed> header_;
  std::unique_ptr<StFcQvRecords> strategy_;
};

// The factory of the V5 server: the QV converter of the class ChooseImcConverter names for the
// camera's model and head ("Qv1FcSDC" ... "Qv8FcGPU"), no converter for any other class.
ImcConverterFactory QvFcDlConverterFactory(const ServerConfig& config = ServerConfig::V5());

}  // namespace zelov56
