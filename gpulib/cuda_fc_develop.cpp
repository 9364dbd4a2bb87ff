// CCudaFc: the colour and monochrome development pipelines on the padded planes.
#include <algorithm>

#include "gpulib/cuda_develix_kernel.h"
#include "gpulib/cuda_fc.h"
#include "platform/gpu/DeviceRuntime.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

dim3 Tiles(uint32_t w, uint32_t h) { return dim3((w + 15) / 16, (h + 15) / 16); }
dim3 Wide(uint32_t w, uint32_t h) { return dim3((w + 31) / 32, (h + 7) / 8); }
dim3 PerEntry(uint32_t n) { return dim3((n + 255) / 256); }
const dim3 k16x16(16, 16), k32x8(32, 8), k256(256);

template <class T>
gpu::cudaError_t BindLinear(textureReference& ref, const void* p, size_t bytes) {
  const gpu::cudaChannelFormatDesc desc = gpu::cudaCreateChannelDesc<T>();
  return gpu::cudaBindTexture(nullptr, &ref, p, &desc, bytes);
}

// Unbinds every texture of the development module when the pipeline leaves, also by exception.
struct Unbinder {
  CCudaFc& fc;
  void (CCudaFc::*unbind)();
  ~Unbinder() { (fc.*unbind)(); }
};

}  // namespace

void CCudaFc::BindAll() {
  const size_t plane = size_t(PaddedWidth()) * PaddedHeight() * 2;
  const size_t raw = size_t(GetEffectiveWidth()) * GetEffectiveHeight() * 2;
  Check(__LINE__, BindLinear<uint16_t>(tex_bayer, rawPlane->get_ptr(), raw));
  Check(__LINE__, BindLinear<int16_t>(tex_exbayer, work->get_ptr(), plane));
  Check(__LINE__, BindLinear<int16_t>(tex_r, planeR->get_ptr(), plane));
  Check(__LINE__, BindLinear<int16_t>(tex_g, planeG->get_ptr(), plane));
  Check(__LINE__, BindLinear<int16_t>(tex_b, planeB->get_ptr(), plane));
  Check(__LINE__, BindLinear<int16_t>(tex_y, planeY->get_ptr(), plane));
  Check(__LINE__, BindLinear<int16_t>(tex_yh, planeDetail->get_ptr(), plane));
  Check(__LINE__, BindLinear<uint16_t>(tex_lut, m_pLutYRGB->get_ptr(), m_pLutYRGB->get_size()));
  Check(__LINE__, gpu::cudaBindTextureToArray(&tex_EnhCoefH, m_pEnhCoeffH->GetArray(), &m_pEnhCoeffH->GetChannelDesc()));
  Check(__LINE__, gpu::cudaBindTextureToArray(&tex_EnhCoefV, enhCoeffV->GetArray(), &enhCoeffV->GetChannelDesc()));
  if (defectG) {
    Check(__LINE__, BindLinear<uint32_t>(tex_defectG, defectG->get_ptr(), defectG->get_size()));
    Check(__LINE__, BindLinear<uint32_t>(tex_dftypeG, typeG->get_ptr(), typeG->get_size()));
  }
  if (defectRB) {
    Check(__LINE__, BindLinear<uint32_t>(tex_defectRB, defectRB->get_ptr(), defectRB->get_size()));
    Check(__LINE__, BindLinear<uint32_t>(tex_dftypeRB, typeRB->get_ptr(), typeRB->get_size()));
  }
}

void CCudaFc::UnbindAll() {
  for (textureReference* t : {&tex_bayer, &tex_exbayer, &tex_r, &tex_g, &tex_b, &tex_y, &tex_yl, &tex_yh, &tex_enh,
                              &tex_tmp, &tex_lut, &tex_defectG, &tex_defectRB, &tex_dftypeG, &tex_dftypeRB,
                              &tex_EnhCoefH, &tex_EnhCoefV})
    gpu::cudaUnbindTexture(t);
}

void CCudaFc::CopyPlane(CCudaDevBayer& dst, const CCudaDevBayer& src) {
  const size_t bytes = size_t(PaddedWidth()) * PaddedHeight() * 2;
  CheckCopy(__LINE__, gpu::cudaMemcpy(dst.get_ptr(), src.get_ptr(), bytes, gpu::cudaMemcpyDeviceToDevice));
}

namespace {

void Bind(textureReference& ref, const CCudaDevBayer& plane, size_t bytes) {
  if (const gpu::cudaError_t e = BindLinear<int16_t>(ref, plane.get_ptr(), bytes); e != gpu::cudaSuccess)
    throw CudaRuntimeException("cuda_fc", __LINE__, e, gpu::cudaGetLastError());
}

}  // namespace

void CCudaFc::BuildPlanes(bool setupShifted, bool forWhiteBalance) {
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight(), PW = PaddedWidth(), PH = PaddedHeight();
  const size_t planeBytes = size_t(PW) * PH * 2;
  const int s = Shift();
  const bool defectsOn = defectCorrection != 0;
  for (CCudaDevBayer* p : {work.get(), planeR.get(), planeG.get(), planeB.get()})
    CheckCopy(__LINE__, gpu::cudaMemset(p->get_ptr(), 0, planeBytes));
  int16_t *ex = work->Samples(), *R = planeR->Samples(), *G = planeG->Samples(), *B = planeB->Samples();
  cuda_sdc_blockA0_(Tiles(W, H), k16x16, ex, int(W), int(H), 16, 16, int(PW));
  cuda_sdc_blockA1_(dim3((PW + 15) / 16), k16x16, ex, int(PW), int(PH), 16);
  cuda_sdc_blockA2_(dim3(1, (PH + 15) / 16), k16x16, ex, int(PW), int(PH), 16, int(W));
  cuda_sdc_blockB_(Tiles(PW, PH), k16x16, ex, int(PW), int(PH), setupShifted ? blackOffset << s : blackOffset);
  cuda_sdc_blockC_(Tiles(PW, PH), k16x16, R, G, B, int(PW), int(PH), phaseX, phaseY);
  if (const uint32_t n = GreenDefects())
    cuda_sdc_blockD1_(PerEntry(n), k256, G, int(W), int(H), 16, 16, int(PW), int(n), forWhiteBalance || defectsOn);
  const dim3 t = Tiles(PW, PH);
  if (interpolateType == 0) {
    cuda_sdc_blockD2_(t, G, int(PW), int(PH), 6, 6);
    if (const uint32_t n = RedBlueDefects())
      cuda_sdc_blockD3_(PerEntry(n), k256, R, G, B, int(W), int(H), 16, 16, int(PW), int(n), defectsOn);
    Bind(tex_tmp, *planeG, planeBytes);
    cuda_sdc_blockD4_(t, ex, int(PW), int(PH), 2, 2);
    CopyPlane(*planeG, *work);
    CopyPlane(*planeY, *planeG);
    cuda_sdc_blockD6R_(t, ex, int(PW), int(PH), 2, 2, threshold1 << s, threshold2 << s);
    CopyPlane(*planeR, *work);
    cuda_sdc_blockD6B_(t, ex, int(PW), int(PH), 2, 2, threshold1 << s, threshold2 << s);
    CopyPlane(*planeB, *work);
    for (CCudaDevBayer* plane : {planeR.get(), planeG.get(), planeB.get()}) {
      Bind(tex_tmp, *plane, planeBytes);
      cuda_sdc_blockD7_(t, ex, int(PW), int(PH), 2, 2);
      CopyPlane(*plane, *work);
    }
    return;
  }
  if (const uint32_t n = RedBlueDefects())
    cuda_sdc_blockD3_Type2_(PerEntry(n), k256, R, B, 16, 16, int(PW), int(n), defectsOn, int(W), int(H));
  CheckCopy(__LINE__, gpu::cudaMemset(ex, 0, planeBytes));
  cuda_sdc_blockD2_preFilter_(t, ex, int(PW), int(PH), s);
  CopyPlane(*planeG, *work);
  if (interpolateType == 1)
    cuda_sdc_blockD2_ALEXA_(t, G, int(PW), int(PH));
  else
    cuda_sdc_blockD2_LDI_(t, G, int(PW), int(PH));
  if (detailFlag) {
    Bind(tex_tmp, *planeG, planeBytes);
    cuda_sdc_g_lpf2_(t, ex, int(PW), int(PH), 2, 2);
    CopyPlane(*planeG, *work);
  }
  CopyPlane(*planeY, *planeG);
  if (interpolateType == 1) {
    cuda_sdc_blockD6R_ALEXA_(t, R, int(PW), int(PH));
    cuda_sdc_blockD6B_ALEXA_(t, B, int(PW), int(PH));
  } else {
    cuda_sdc_blockD6RB1_LDI_(t, R, B, int(PW), int(PH));
    cuda_sdc_blockD6RB2_LDI_(t, R, B, int(PW), int(PH));
  }
}

namespace {

// The output kernel of a format over the developed planes.
void PackOutput(int format, CCudaDevRGB& out, uint32_t W, uint32_t H, int rotation, int px, int py, uint32_t PW) {
  uint8_t* o = out.Bytes();
  const size_t bytes = out.get_size();
  const dim3 grid = Tiles(W, H);
  switch (format) {
    case kFormatMono8: cuda_sdc_blockK_mono8_(grid, k16x16, o, bytes, int(W), int(H), 16, 16, px, py, int(PW)); break;
    case kFormatMono16: cuda_sdc_blockK_mono16_(grid, k16x16, o, bytes, int(W), int(H), 16, 16, px, py, int(PW)); break;
    case kFormatDib24:
      cuda_sdc_blockK_dib24_(grid, k16x16, o, bytes, int(W), int(H), 16, 16, rotation, px, py, int(PW));
      break;
    case kFormatRgb24: cuda_sdc_blockK_rgb24_(grid, k16x16, o, bytes, int(W), int(H), 16, 16, px, py, int(PW)); break;
    case kFormatRgb48: cuda_sdc_blockK_rgb48_(grid, k16x16, o, bytes, int(W), int(H), 16, 16, px, py, int(PW)); break;
    default: break;
  }
}

}  // namespace

int CCudaFc::DevelopColour() {
  gpu::cudaGetLastError();  // a failure reported before does not fail this pipeline
  BindAll();
  const Unbinder unbind{*this, &CCudaFc::UnbindAll};
  BuildPlanes(true, false);
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight(), PW = PaddedWidth(), PH = PaddedHeight();
  const size_t planeBytes = size_t(PW) * PH * 2;
  const int s = Shift();
  int16_t *ex = work->Samples(), *R = planeR->Samples(), *G = planeG->Samples(), *B = planeB->Samples(),
          *Y = planeY->Samples();
  if (matrixFlag)
    cuda_sdc_blockEP_(Wide(PW, PH), k32x8, R, G, B, int(PW), int(PH), matrix, wbGain.r, wbGain.g, wbGain.b, 0, 0,
                      2048 << s, GetMatrixScale());
  else
    cuda_sdc_blockP_(Tiles(PW, PH), k16x16, R, G, B, int(PW), int(PH), wbGain.r, wbGain.g, wbGain.b, 0);
  const dim3 t = Tiles(PW, PH);
  if (interpolateType == 0 && detailFlag) {
    for (CCudaDevBayer* plane : {planeR.get(), planeG.get(), planeB.get()}) {
      Bind(tex_tmp, *plane, planeBytes);
      cuda_sdc_blockH1_(t, ex, int(PW), int(PH), 5, 1);
      CopyPlane(*plane, *work);
    }
    Bind(tex_tmp, *planeY, planeBytes);
    cuda_sdc_blockH1_(t, ex, int(PW), int(PH), 5, 1);
    Bind(tex_yl, *work, planeBytes);
    cuda_sdc_blockH2_(Wide(PW, PH), k32x8, planeDetail->Samples(), int(PW), int(PH));
  } else {
    planeDetail->Clear();
  }
  cuda_sdc_blockG_(t, ex, int(PW), int(PH), 5, 1, coring.h, coring.v);
  Bind(tex_enh, *work, planeBytes);
  const ToneBounds tb = ToneBoundsFor(outputFormat, lutRangeCode, bits, clipMin, clipMax);
  cuda_sdc_blockQXRSTUV_(Wide(PW, PH), k32x8, Y, R, G, B, int(PW), int(PH), inMin, inMax, 16 << s, contrast, brightness,
                         chroma, hue.angle, hue.sine, hue.cosine, kind == 6 || kind == 4, tb.ymax, tb.highBright,
                         tb.colMin, tb.colMax, tb.clipMin, tb.clipMax);
  PackOutput(outputFormat, *output, W, H, rotation, phaseX, phaseY, PW);
  gpu::cudaThreadSynchronize();
  return gpu::cudaGetLastError();
}

int CCudaFc::DevelopMono() {
  gpu::cudaGetLastError();
  BindAll();
  const Unbinder unbind{*this, &CCudaFc::UnbindAll};
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight(), PW = PaddedWidth(), PH = PaddedHeight();
  const size_t planeBytes = size_t(PW) * PH * 2;
  const int s = Shift();
  int16_t *ex = work->Samples(), *Y = planeY->Samples();
  CheckCopy(__LINE__, gpu::cudaMemset(ex, 0, planeBytes));
  cuda_sdc_blockA0_(Tiles(W, H), k16x16, ex, int(W), int(H), 16, 16, int(PW));
  cuda_sdc_blockA1_(dim3((PW + 15) / 16), k16x16, ex, int(PW), int(PH), 16);
  cuda_sdc_blockA2_(dim3(1, (PH + 15) / 16), k16x16, ex, int(PW), int(PH), 16, int(W));
  cuda_sdc_blockB_(Tiles(PW, PH), k16x16, ex, int(PW), int(PH), blackOffset << s);
  Bind(tex_tmp, *work, planeBytes);
  if (const uint32_t n = GreenDefects())
    cuda_sdc_blockMonoD_(PerEntry(n), k256, ex, int(PW), int(PH), 16, 16, defectCorrection != 0);
  const dim3 t = Tiles(PW, PH);
  if (!detailFlag)
    cuda_sdc_copy_tmp_(Wide(PW, PH), k32x8, Y, int(PW), int(PH));
  else if (interpolateType == 0)
    cuda_sdc_blockD4_(t, Y, int(PW), int(PH), 2, 2);
  else
    cuda_sdc_g_lpf2_(t, Y, int(PW), int(PH), 2, 2);
  cuda_sdc_blockG_(t, ex, int(PW), int(PH), 5, 1, coring.h, coring.v);
  Bind(tex_enh, *work, planeBytes);
  cuda_sdc_blockMonoQ_(Wide(PW, PH), k32x8, ex, int(PW), int(PH));
  cuda_sdc_blockXRWV_(Wide(PW, PH), k32x8, planeR->Samples(), planeG->Samples(), planeB->Samples(), int(PW), int(PH),
                      inMin, inMax, contrast, brightness, 16 << s, 0, clipMax);
  PackOutput(outputFormat, *output, W, H, rotation, 0, 0, PW);
  gpu::cudaThreadSynchronize();
  return gpu::cudaGetLastError();
}

}  // namespace gpulib
