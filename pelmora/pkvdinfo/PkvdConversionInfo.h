#pragma once
// The conversion information of a recording: the property text of the recording as a converted
// output sees it (the output frame rate, the converted blocks and the events inside the
// converted range), with the recording's own frame rate in the recording section. One class for
// each camera family and CPkvdConversionInfo where no family applies; BuildFileInformation
// (CPkvdPropetyBase) adds the "File Information" section.

#include <string>

#include "common/BlockList.h"
#include "pelmora/pkvdinfo/PkvdFamilyPropety.h"

namespace pelmora {

// The conversion lines on top of a family's property text.
template <class Family>
class CPkvdConversionInfoOf : public Family {
 public:
  // Copies the writer's conversion blocks, second block list (its text comes first in the
  // BlockInfo line when it holds blocks) and the output and recorded numbers of the events
  // inside the converted range. Reads nothing.
  CPkvdConversionInfoOf(PkvdInfoDocument& document, const SBILIST& convBlocks, const SBILIST& secondBlocks,
                        std::string outputNumbers, std::string frameNumbers)
      : Family(document),
        m_convBlocks(convBlocks),
        m_secondBlocks(secondBlocks),
        m_outputNumbers(std::move(outputNumbers)),
        m_frameNumbers(std::move(frameNumbers)) {}

  // The family's lines, the conversion lines, and the recording's own rate in the recording
  // section.
  void ReadProperties() override {
    Family::ReadProperties();
    ReadConversionLines();
    this->SetProperty(CPkvdPropetyBase::kHeaderLabel, "Frame_Rate: ", &this->RecFrameRate);
  }
  // FrameRate: the conversion's output rate; RecFrameRate: the recording's.
  void ReadFrameRate() override {
    this->FrameRate.Set(std::to_string(this->m_document.GetConvFrameRate()));
    this->RecFrameRate.Set(std::to_string(this->GetFrameRate()));
  }
  void ReadEventLists() override {
    this->MakeConvEventLists(m_convBlocks, m_outputNumbers, m_frameNumbers, this->EventFrameList, this->EventTimeList);
  }
  void ReadBlocks() override {
    this->Blocks.Set(std::to_string(m_convBlocks.GetCount()));
    this->Blocks.shown = 1;
  }
  void ReadBlockInfo() override {
    this->BlockInfo.Set(this->MakeConvBlockInfoText(m_convBlocks, m_secondBlocks));
    this->BlockInfo.shown = 1;
  }

  const SBILIST& ConvBlocks() const { return m_convBlocks; }
  const SBILIST& SecondBlocks() const { return m_secondBlocks; }
  const std::string& OutputNumbers() const { return m_outputNumbers; }
  const std::string& FrameNumbers() const { return m_frameNumbers; }

 protected:
  void ReadConversionLines() {
    ReadFrameRate();
    ReadEventLists();
    ReadBlocks();
    ReadBlockInfo();
    this->ReadRecordingMode();
  }

  SBILIST m_convBlocks;
  SBILIST m_secondBlocks;
  std::string m_outputNumbers;
  std::string m_frameNumbers;
};

// The conversion information of a recording of no known family: the output rate also ends the
// text.
class CPkvdConversionInfo : public CPkvdConversionInfoOf<CPkvdPropetyBase> {
 public:
  CPkvdConversionInfo(PkvdInfoDocument& document, const SBILIST& convBlocks, const SBILIST& secondBlocks,
                      std::string outputNumbers, std::string frameNumbers);
  void BuildPropertyList() override;
  void ReadProperties() override;
};

class CPkvdConversionInfoJd final : public CPkvdConversionInfoOf<CPkvdPropetyJd> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoQv final : public CPkvdConversionInfoOf<CPkvdPropetyQv> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoQv5 final : public CPkvdConversionInfoOf<CPkvdPropetyQv5> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoQv8 final : public CPkvdConversionInfoOf<CPkvdPropetyQv8> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoWk final : public CPkvdConversionInfoOf<CPkvdPropetyWK> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoTX893 final : public CPkvdConversionInfoOf<CPkvdPropetyTX893> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};
class CPkvdConversionInfoV4 final : public CPkvdConversionInfoOf<CPkvdPropetyV4> {
 public:
  using CPkvdConversionInfoOf::CPkvdConversionInfoOf;
};

}  // namespace pelmora
