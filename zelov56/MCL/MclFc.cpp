#include "zelov56/MCL/MclFc.h"

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "MCL\\MclFc";

bool CardClass(int type) { return type == 4 || type == 7 || type == 8; }

// The conversion class the engine is made with: the card's classes and the library's 2, 5 and 6
// as given; any other class develops through the library with its first interpolation.
int EngineClass(int type) {
  if (CardClass(type) || type == 2 || type == 5 || type == 6) return type;
  return 2;
}

}  // namespace

CMclFc::CMclFc(const CFcParams& p, const ServerConfig& c, int kind)
    : params(p), frameBuffer(c), dst(frameBuffer.width, frameBuffer.height), lut(4096, 0),
      display(std::make_unique<fcdl::CDispImgSize>()), deviceKind(kind), config(c) {}

CMclFc::~CMclFc() { reset(); }

void CMclFc::_open() {
  engine.reset();
  const int type = IsCard() ? params.FcType : EngineClass(params.FcType);
  try {
    engine = jd_pkvd_fc::CreateConverter(header->Source(), type);
  } catch (const ulvoException& e) {
    if (IsCard())
      ulvo::DebugOutput(" ulvo Exception occured. Error = %d (%s), OS Error = %d, File = %s, Line = %d\n", e.code,
                        e.message.c_str(), e.osError, e.file ? e.file : "", e.line);
    throw;
  } catch (...) {
    if (IsCard()) ulvo::DebugOutput("WkFcGPU::_open() Exception occured catch(...)\n");
    throw;
  }
}

void CMclFc::prepare(std::unique_ptr<Wk1PkvHed> blockHeader) {
  reset();
  header = std::move(blockHeader);
  if (!header || !header->complete || !header->GetWkPlay() || !header->GetWkFsz())
    throw ulvoException(kSource, __LINE__, 29, 0, "CMclFc : no block header.");
  _open();
  chromaCleared = false;
  flag = header->HasTimeStamps();
  const auto* fsz = header->GetWkFsz();
  width = static_cast<int16_t>(fsz->GetWidth());
  height = static_cast<int16_t>(fsz->GetHeight());
  bits = static_cast<int16_t>(fsz->GetPixelBitLength());
  if (raw_frame_bytes() > frameBuffer.size)
    throw ulvoException(kSource, __LINE__, 26, 0, "CMclFc : frame larger than the frame buffer.");
  counters[0] = counters[1] = counters[2] = 0;
  const int orientation = engine->baseRotate;
  if (orientation == 90 || orientation == 270)
    display = std::make_unique<CDispImgSizeQV8>();
  else
    display = std::make_unique<fcdl::CDispImgSize>();
  apply_rotation(header->GetWkPlay()->GetLiveRotate());
  info.Attach(header->GetWkGen(), header->GetWkPlay(), fsz, header->blocks.get());
  info.stampsPresent = flag;
}

void CMclFc::apply_rotation(int rotation) {
  if (!engine) return;
  engine->SetConvertAngle(rotation);
  display->Init(engine->convWidth, engine->convHeight, static_cast<int16_t>(rotation));
}

void CMclFc::reset() { engine.reset(); }

uint32_t CMclFc::raw_frame_bytes() const {
  const auto* fsz = header ? header->GetWkFsz() : nullptr;
  return fsz ? fsz->GetFrameLength() : 0;
}

void CMclFc::set_frame(const uint8_t* frame, size_t bytes, int32_t block, int32_t frameNumber) {
  engine->SetFramePhase(block, frameNumber);
  engine->SetImage({frame, bytes});
}

int CMclFc::develop(int kind, void* out) { return engine->conv2(kind, out); }

void CMclFc::to_dib(uint8_t* out) { engine->conv(out); }

const int16_t* CMclFc::unpack_raw(size_t count) {
  if (IsCard()) {
    raw_.resize(count);
    if (engine->conv2(0, raw_.data()) != 0) return nullptr;
    return reinterpret_cast<const int16_t*>(raw_.data());
  }
  const int16_t* samples = engine->GetImageBuffer();
  if (samples == nullptr || engine->GetWorkFrameBytes() < count * 2) return nullptr;
  return samples;
}

int32_t CMclFc::OutWidth() const { return engine ? engine->convWidth : 0; }
int32_t CMclFc::OutHeight() const { return engine ? engine->convHeight : 0; }
int CMclFc::Rotation() const { return engine ? (engine->baseRotate + engine->rotate) % 360 : 0; }

std::unique_ptr<CMclFc> MakeMclFc(const CFcParams& params, const ServerConfig& config) {
  if (CardClass(params.FcType)) return std::make_unique<CMclWk1FcGPU>(params, config);
  return std::make_unique<CMclWk1FcSDC>(params, config);
}

}  // namespace zelov56
