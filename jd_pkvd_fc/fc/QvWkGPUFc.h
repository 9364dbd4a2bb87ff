#pragma once
// What the QV and WK graphics-card converters share beyond GPUFc: the bit depth of the tone
// table, rotation after the base rotation, the correction-set choice per frame, the lookup-table
// range code of the recorded knee mode, the recorded colour matrix and the correction sets as the
// card takes them.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/fc/GPUFc.h"
#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"

namespace jd_pkvd_fc {

template <class Family>
class QvWkGPUFc : public GPUFc<Family> {
 public:
  using GPUFc<Family>::GPUFc;

  void SetDepth(bool is12Bit) override {
    const bool twelve = is12Bit && this->fsz->GetBitDepth() == 12;
    this->depth12 = twelve ? 1 : 0;
    this->PutBitDepth(twelve ? 12 : 10);
  }
  void SetFpnFrameParam(int index) override {
    if (!this->proxy) return;
    gpulib::CCudaProxyMsg reply;
    this->CheckReply(this->proxy->SendSelectFpnSet(reply, static_cast<int16_t>(index)));
  }
  // Knee modes 1, 2, 3 select range codes 2, 3, 4; 0 keeps the code; others are codes.
  void SetRangeFromMode(int mode) override {
    gpulib::CCudaFc* fc = this->Fc();
    if (!fc || mode == 0) return;
    fc->lutRangeCode = mode >= 1 && mode <= 3 ? mode + 1 : mode;
  }
  // The six white-detection limits to the card; -1 when the recording has none.
  virtual int InitAWBLimit() = 0;

  // Correction sets: 2 for kind 11, else 1, as many as the section holds.
  int SetCount() const {
    const int wanted = this->fpn && this->fpn->GetFpnKind() == 11 ? 2 : 1;
    if (!this->qvFpn) return wanted;
    const size_t setBytes = size_t(std::max<int>(this->qvFpn->GetSensorWidth(), 0)) *
                            size_t(std::max<int>(this->qvFpn->GetSensorHeight(), 0)) * 4;
    const size_t held = setBytes ? this->qvFpn->GetPlaneBytes(0).size() / setBytes : 0;
    return int(std::clamp<size_t>(held, 1, size_t(wanted)));
  }
  // The stored sets (big-endian gain and offset per pixel) as the section holds them.
  std::vector<int16_t> FpnTable(int& sw, int& sh) const {
    if (!this->qvFpn) return {};
    sw = this->qvFpn->GetSensorWidth();
    sh = this->qvFpn->GetSensorHeight();
    const size_t bytes = size_t(std::max(sw, 0)) * size_t(std::max(sh, 0)) * 4 * size_t(SetCount());
    const std::span<const uint8_t> plane = this->qvFpn->GetPlaneBytes(0);
    if (bytes == 0 || plane.size() < bytes) return {};
    std::vector<int16_t> table(bytes / 2);
    std::memcpy(table.data(), plane.data(), bytes);
    return table;
  }

 protected:
  int DeviceRotation(int angle) const override { return (this->baseRotate + angle) % 360; }
  size_t YDataSize() const override { return size_t(this->frameHeight + 32) * (this->frameWidth + 32); }
  bool SkipsRangeCode(int mode) const override {
    return mode == 7 && this->toneCurve[1] && this->toneCurve[1]->GetKneeKind() != 0;
  }
  // Steps shared by init and init2 after the family's start-up: interpolation type (init only),
  // knee mode, matrix switch and matrix, white detection, white balance.
  void LoadRecordedDevelopment(int kneeMode, bool whiteDetection) {
    this->toneCurve[1]->SetKneeKind(kneeMode);
    this->ApplyColorParams();
    this->SetRangeFromMode(kneeMode);
    this->SetMatrixCorrect(this->qvPlay.GetMatrixSwitch());
    LoadRecordedMatrix();
    if (whiteDetection) InitAWBLimit();
    this->SetWB(this->play->GetWBSel() != 0 ? this->wbSel : 5);
  }
  // The recorded colour matrix, for general versions from 0x4D00 on: the display section's
  // values for 0x4D00 and 0x4E00, the display parameters' matrix for later versions.
  void LoadRecordedMatrix() {
    const auto* gen = dynamic_cast<const QvGen*>(this->gen);
    if (!gen || gen->GetVersion() < 0x4D00) return;
    std::array<int32_t, 9> m{};
    const uint32_t v = gen->GetVersion();
    if (v == 0x4D00 || v == 0x4E00) {
      if (!this->dsp || !this->dsp->GetMatrixValues(m)) return;
    } else if (!this->qvPlay.GetMatrixData(m)) {
      return;
    }
    int32_t values[9];
    std::copy(m.begin(), m.end(), values);
    this->PutColorMatrix(values);
  }
  void LoadCorrectionTable() {
    int sw = 0, sh = 0;
    const std::vector<int16_t> table = FpnTable(sw, sh);
    if (!table.empty()) this->SetFpnTable(table.data(), sw, sh);
  }
};

}  // namespace jd_pkvd_fc
