#pragma once
// Frame decoders of the vi, vizr and ebra recorders: one raw field of 8-bit mosaic samples
// (W × H) becomes a grey or colour picture with the recorder's own processing reproduced
// (companding, reference-image correction, gain, aperture correction, luminance and chroma
// curves, white balance, colour matrix, chroma gain with coring), then line doubling (vi,
// ebra) or a 5-to-8 vertical stretch (vizr).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cif2pkvd/cartridge/SceneObjects.h"
#include "cif2pkvd/decode/CpuInfo.h"
#include "cif2pkvd/decode/RGBObject.h"
#include "cif2pkvd/decode/ViAwb.h"

namespace cif2pkvd {

class ViConv {
 public:
  static constexpr size_t kParamBytes = 528;
  ViConv(const ViObject& scene, bool colour);
  virtual ~ViConv() = default;
  ViConv(const ViConv&) = delete;
  ViConv& operator=(const ViConv&) = delete;

  // Builds the tables, the parameter block, the curves and the rasters; 0 on success, 1 when
  // a step failed (the decoder then decodes nothing).
  int Initialise();
  // Decodes a raw field of W × H bytes; the result (owned by the decoder, replaced by the next
  // decode), or null when the field is short or the decoder is not initialised.
  const RGBObject* Decode(const std::vector<uint8_t>& field, bool colour, bool bgr);
  const RGBObject* Result() const { return m_result.get(); }

  int SetGainSelector(int value);
  int SetWhiteBalanceMode(int value);
  int GetWhiteBalanceMode() const;
  int SetApertureSelector(int value);
  int SetGammaSelector(int value);
  int GetGainSelector() const { return m_params.empty() ? -1 : s16(0); }
  int GetApertureSelector() const { return m_params.empty() ? -1 : m_params[4]; }
  int GetGammaSelector() const { return m_params.empty() ? -1 : m_params[53]; }
  bool GetColour() const { return m_colour; }
  void SetOffsets(int o1, int o2, int o3) { m_offsets = {o1, o2, o3}; }
  void SetBlackCurveFlag(bool on) { m_blackCurve = on; }
  void SetCurveBuilderFlag(bool on) { m_curveBuilder = on; }

  // Table access for checks.
  const std::vector<uint16_t>& ExpansionTable() const { return m_expand; }
  const std::vector<uint16_t>& CompressionTable() const { return m_compress; }
  const std::vector<uint8_t>& LuminanceCurve() const { return m_lum; }
  const std::vector<uint8_t>& ChromaCurve() const { return m_chroma; }
  const std::vector<uint8_t>& Params() const { return m_params; }
  const ViAwb& Awb() const { return m_awb; }
  const CpuInfo& Cpu() const { return m_cpu; }

  // One knee curve of 1024 points (8-bit results as ints); empty when the arguments are refused.
  static std::vector<int> KneeCurve(int x0, int y0, int y1, double g, double s, int x1 = 1023, int y2 = 255);

 protected:
  virtual bool usesReference() const { return true; }
  virtual void verticalStep(std::unique_ptr<RGBObject> decoded, bool colour);

  int s16(size_t at) const;
  void setS16(size_t at, int v);
  int32_t s32(size_t at) const;
  void setS32(size_t at, int32_t v);
  void buildParams();
  void buildApertures();
  void buildCurves();
  void loadOffsets();

  int32_t m_width, m_height;
  std::vector<uint8_t> m_recording, m_image;
  std::vector<int16_t> m_reference;  // W × (H + 3) values after four leading ones; empty for none
  bool m_colour;
  std::vector<uint8_t> m_params;
  std::vector<uint16_t> m_expand, m_compress;
  std::vector<int32_t> m_apH, m_apV;
  std::vector<uint8_t> m_lum, m_chroma;
  std::vector<uint16_t> m_work;  // W × (H + 4) working values
  std::array<int, 3> m_offsets{0, 0, 0};
  bool m_blackCurve = true, m_curveBuilder = false, m_ready = false;
  std::unique_ptr<RGBObject> m_result;
  CpuInfo m_cpu;
  ViAwb m_awb;
};

class Zr2Conv : public ViConv {
 public:
  using ViConv::ViConv;

 protected:
  void verticalStep(std::unique_ptr<RGBObject> decoded, bool colour) override;
};

class ebraConv : public ViConv {
 public:
  using ViConv::ViConv;

 protected:
  bool usesReference() const override { return false; }
};

}  // namespace cif2pkvd
