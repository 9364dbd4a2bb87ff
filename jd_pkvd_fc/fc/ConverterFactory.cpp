// The converter factory: choice by family and conversion class, the section views each family
// reads, the preparation before `init`.
#include "jd_pkvd_fc/fc/ConverterFactory.h"

#include <charconv>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/CompandedFc.h"
#include "jd_pkvd_fc/fc/F2Fc.h"
#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/JdGPUFc.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/fc/PCBFc.h"
#include "jd_pkvd_fc/fc/QvFc.h"
#include "jd_pkvd_fc/fc/QvGPUFc.h"
#include "jd_pkvd_fc/fc/QvSDCFc.h"
#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/fc/RawFc.h"
#include "jd_pkvd_fc/fc/RawSections.h"
#include "jd_pkvd_fc/fc/WkFc.h"
#include "jd_pkvd_fc/fc/WkGPUFc.h"
#include "jd_pkvd_fc/fc/V4SDCFc.h"
#include "jd_pkvd_fc/fc/ViFc.h"
#include "jd_pkvd_fc/fc/ViSections.h"
#include "jd_pkvd_fc/fc/src/OwnedViews.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kConverterFactorySource = "ConverterFactory";
constexpr const char* kNoDevice = "not support device type.";
constexpr const char* kNoClass = "not support conversion class.";

[[noreturn]] void Refuse(int line, int code, const char* text) {
  throw BaseFcException(kConverterFactorySource, line, code, 0, text);
}

bool IsPenDevice(const std::string& type) { return type == "jdp5" || type == "jhp5"; }

enum class Backend { Processor, Develix, Board, Graphics };

Backend BackendOf(int conversionClass) {
  switch (conversionClass) {
    case 0: case 1: return Backend::Processor;
    case 2: case 5: case 6: return Backend::Develix;
    case 3: return Backend::Board;
    default: return Backend::Graphics;  // 4, 7, 8
  }
}

// The section objects of a JD or F2 recording as the JD-family views read them.
FcViewSet GnViews(const ConverterSource& s) {
  const auto* play = dynamic_cast<const GnComPlay*>(s.play);
  const auto* fsz = dynamic_cast<const GnFsz*>(s.fsz);
  if (!s.gen || !play || !fsz) Refuse(__LINE__, 213, "Not support Device Type!");
  FcViewSet v;
  v.sections.gen = s.gen;
  v.sections.play = v.Keep(s.colorKind == 0 ? std::make_unique<JdFcPlay>(*play)
                                            : std::make_unique<JdFcPlay>(*play, s.colorKind == 1 ? 1 : 2));
  v.sections.fsz = v.Keep(std::make_unique<GnFcFsz>(*fsz));
  v.sections.dsp = s.dsp;
  v.sections.fpn = s.fpn;
  if (const auto* defect = dynamic_cast<const GnDefect*>(s.defectList))
    v.sections.defectList = v.Keep(std::make_unique<GnFcDefect>(*defect));
  return v;
}

// The section objects of a QV or WK recording as their converters read them. The play and
// frame-size objects are the reader's own: the WK converter switches the full-frame display
// and the time rounding through them.
FcViewSet QvWkViews(const ConverterSource& s, bool wk) {
  const auto* fsz = dynamic_cast<const CfszdtFsz*>(s.fsz);
  if (!s.gen || !fsz) Refuse(__LINE__, 213, "Not support Device Type!");
  FcViewSet v;
  v.sections.gen = s.gen;
  v.sections.fpn = s.fpn;
  if (wk) {
    auto* play = const_cast<WkBasePlay*>(dynamic_cast<const WkBasePlay*>(s.play));
    auto* wkFsz = const_cast<WkFsz*>(dynamic_cast<const WkFsz*>(s.fsz));
    if (!play || !wkFsz) Refuse(__LINE__, 213, "Not support Device Type!");
    v.sections.play = v.Keep(std::make_unique<WkFcPlay>(*play));
    v.sections.fsz = v.Keep(std::make_unique<QvWkFcFsz>(*fsz, wkFsz));
  } else {
    const auto* play = dynamic_cast<const QvPlay*>(s.play);
    if (!play) Refuse(__LINE__, 213, "Not support Device Type!");
    v.sections.play = v.Keep(std::make_unique<QvFcPlay>(*play));
    v.sections.fsz = v.Keep(std::make_unique<QvWkFcFsz>(*fsz));
    v.sections.dsp = s.dsp;
  }
  return v;
}

// The section objects of a raw camera file.
FcViewSet RawViews(const ConverterSource& s) {
  const auto* play = dynamic_cast<const RawPlay*>(s.play);
  if (!s.gen || !play || !s.fsz) Refuse(__LINE__, 213, "Not support Device Type!");
  FcViewSet v;
  v.sections.gen = s.gen;
  v.sections.play = v.Keep(std::make_unique<RawFcPlay>(*play));
  v.sections.fsz = v.Keep(std::make_unique<PlainFcFsz>(*s.fsz));
  v.sections.fpn = s.fpn;
  return v;
}

// The section objects of a Vi recording (a media scene or a layout-0x3200 file).
FcViewSet ViViews(const ConverterSource& s) {
  const auto* play = dynamic_cast<const ViPlay*>(s.play);
  const auto* fsz = dynamic_cast<const ViFsz*>(s.fsz);
  if (!s.gen || !play || !fsz) Refuse(__LINE__, 213, "Not support Device Type!");
  FcViewSet v;
  v.sections.gen = s.gen;
  v.sections.play = v.Keep(std::make_unique<ViFcPlay>(*play));
  v.sections.fsz = v.Keep(std::make_unique<ViFcFsz>(*fsz));
  v.sections.dsp = s.dsp;
  v.sections.fpn = s.fpn;
  return v;
}

// The section objects of a version-4 recording.
FcViewSet V4Views(const ConverterSource& s) {
  const auto* play = dynamic_cast<const v4Play*>(s.play);
  if (!s.gen || !play || !s.fsz) Refuse(__LINE__, 213, "Not support Device Type!");
  FcViewSet v;
  v.sections.gen = s.gen;
  v.sections.play = v.Keep(std::make_unique<V4FcPlay>(*play));
  v.sections.fsz = v.Keep(std::make_unique<PlainFcFsz>(*s.fsz));
  if (const auto* defect = dynamic_cast<const GnDefect*>(s.defectList))
    v.sections.defectList = v.Keep(std::make_unique<GnFcDefect>(*defect));
  return v;
}

// The camera-head number the play section reports; -1 when it reports none.
int CameraHeadNumber(const ConverterSource& s) {
  const std::string text = s.play ? s.play->GetCamHeadNoText() : std::string();
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// Creates the converter of a kind over views it owns; null for a kind not built here.
std::unique_ptr<BaseFc> Make(ConverterKind kind, const ConverterSource& s, int interpolate,
                             int conversionClass) {
  switch (kind) {
    case ConverterKind::JdFc:
      return std::make_unique<WithViews<JdFc>>(GnViews(s), conversionClass, 1);
    case ConverterKind::JdSDCFc:
      return std::make_unique<WithViews<JdSDCFc>>(GnViews(s), interpolate, 1);
    case ConverterKind::QvFc:
      return std::make_unique<WithViews<QvFc>>(QvWkViews(s, false), conversionClass);
    case ConverterKind::WkFc:
      return std::make_unique<WithViews<WkFc>>(QvWkViews(s, true), s.lutData, conversionClass);
    case ConverterKind::V4SDCFc:
      return std::make_unique<WithViews<V4SDCFc>>(V4Views(s), interpolate);
    case ConverterKind::JdPCBFc:
      return std::make_unique<WithViews<JdPCBFc>>(GnViews(s));
    case ConverterKind::F2PCBFc:
      return std::make_unique<WithViews<F2PCBFc>>(GnViews(s));
    case ConverterKind::JdPenFc:
      return std::make_unique<WithViews<JdPenFc>>(GnViews(s), conversionClass);
    case ConverterKind::ViFc:
      return std::make_unique<WithViews<ViFc>>(ViViews(s), conversionClass);
    case ConverterKind::ViSDCFc:
      return std::make_unique<WithViews<ViSDCFc>>(ViViews(s), interpolate);
    case ConverterKind::F2Fc:
      return std::make_unique<WithViews<F2Fc>>(GnViews(s), conversionClass);
    case ConverterKind::F2SDCFc:
      return std::make_unique<WithViews<F2SDCFc>>(GnViews(s), interpolate);
    case ConverterKind::RawFc:
      return std::make_unique<WithViews<RawFc>>(RawViews(s), conversionClass);
    case ConverterKind::RawSDCFc:
      return std::make_unique<WithViews<RawSDCFc>>(RawViews(s), conversionClass, interpolate);
    case ConverterKind::QvSDCFc:
      return std::make_unique<WithViews<QvSDCFc>>(QvWkViews(s, false), interpolate);
    case ConverterKind::WkSDCFc:
      return std::make_unique<WithViews<WkSDCFc>>(QvWkViews(s, true), s.lutData, interpolate);
    case ConverterKind::JdGPUFc:
      return std::make_unique<WithViews<JdGPUFc>>(GnViews(s), conversionClass, 1, interpolate);
    case ConverterKind::QvGPUFc:
      return std::make_unique<WithViews<QvGPUFc>>(QvWkViews(s, false), conversionClass, interpolate,
                                                  CameraHeadNumber(s));
    case ConverterKind::WkGPUFc:
      return std::make_unique<WithViews<WkGPUFc>>(QvWkViews(s, true), s.lutData, conversionClass, interpolate);
    default:
      return nullptr;
  }
}

// Creates the converter of a JD kind over views the caller holds; null for a kind not built.
std::unique_ptr<BaseFc> MakeJd(ConverterKind kind, const FcSections& sections, int interpolate,
                               int conversionClass) {
  switch (kind) {
    case ConverterKind::JdPenFc: return std::make_unique<JdPenFc>(sections, conversionClass);
    case ConverterKind::JdFc: return std::make_unique<JdFc>(sections, conversionClass, 1);
    case ConverterKind::JdSDCFc: return std::make_unique<JdSDCFc>(sections, interpolate, 1);
    case ConverterKind::JdPCBFc: return std::make_unique<JdPCBFc>(sections);
    case ConverterKind::JdGPUFc: return std::make_unique<JdGPUFc>(sections, conversionClass, 1, interpolate);
    default: return nullptr;
  }
}

}  // namespace

const char* ConverterKindName(ConverterKind kind) {
  switch (kind) {
    case ConverterKind::ViFc: return "ViFc";
    case ConverterKind::ViSDCFc: return "ViSDCFc";
    case ConverterKind::RawFc: return "RawFc";
    case ConverterKind::RawSDCFc: return "RawSDCFc";
    case ConverterKind::F2Fc: return "F2Fc";
    case ConverterKind::F2SDCFc: return "F2SDCFc";
    case ConverterKind::F2PCBFc: return "F2PCBFc";
    case ConverterKind::QvFc: return "QvFc";
    case ConverterKind::QvSDCFc: return "QvSDCFc";
    case ConverterKind::QvGPUFc: return "QvGPUFc";
    case ConverterKind::WkFc: return "WkFc";
    case ConverterKind::WkSDCFc: return "WkSDCFc";
    case ConverterKind::WkGPUFc: return "WkGPUFc";
    case ConverterKind::V4SDCFc: return "V4SDCFc";
    case ConverterKind::JdPenFc: return "JdPenFc";
    case ConverterKind::JdFc: return "JdFc";
    case ConverterKind::JdSDCFc: return "JdSDCFc";
    case ConverterKind::JdPCBFc: return "JdPCBFc";
    case ConverterKind::JdGPUFc: return "JdGPUFc";
  }
  return "";
}

int InterpolateTypeOfClass(int conversionClass) {
  switch (conversionClass) {
    case 2: case 4: return 0;
    case 5: case 7: return 1;
    case 6: case 8: return 2;
    default: return -1;
  }
}

ConverterKind ChooseConverter(RecordingFamily family, const std::string& deviceType,
                              int conversionClass) {
  const int base = static_cast<int>(family) * 1000;
  if (conversionClass < 0 || conversionClass > 8) {
    const int code = family == RecordingFamily::Vi && conversionClass > 8
                         ? base + conversionClass
                         : base + 999;
    Refuse(__LINE__, code, kNoClass);
  }
  const int refused = base + conversionClass;
  const Backend backend = BackendOf(conversionClass);
  using K = ConverterKind;
  switch (family) {
    case RecordingFamily::Vi:
      if (backend == Backend::Processor) return K::ViFc;
      if (backend == Backend::Develix) return K::ViSDCFc;
      Refuse(__LINE__, refused, kNoDevice);
    case RecordingFamily::Raw:
      if (backend == Backend::Processor) return K::RawFc;
      if (backend == Backend::Develix) return K::RawSDCFc;
      Refuse(__LINE__, refused, kNoDevice);
    case RecordingFamily::F2:
      if (backend == Backend::Processor) return K::F2Fc;
      if (backend == Backend::Develix) return K::F2SDCFc;
      if (backend == Backend::Board) return K::F2PCBFc;
      Refuse(__LINE__, refused, kNoDevice);
    case RecordingFamily::Qv:
      if (backend == Backend::Processor) return K::QvFc;
      if (backend == Backend::Develix) return K::QvSDCFc;
      if (backend == Backend::Graphics) return K::QvGPUFc;
      Refuse(__LINE__, refused, kNoDevice);
    case RecordingFamily::Wk:
      if (backend == Backend::Processor) return K::WkFc;
      if (backend == Backend::Develix) return K::WkSDCFc;
      if (backend == Backend::Graphics) return K::WkGPUFc;
      Refuse(__LINE__, refused, kNoDevice);
    case RecordingFamily::V4:
      if (backend == Backend::Develix) return K::V4SDCFc;
      Refuse(__LINE__, refused, kNoClass);
    case RecordingFamily::Jd:
      if (IsPenDevice(deviceType)) {
        if (backend == Backend::Processor) return K::JdPenFc;
        if (backend == Backend::Develix) return K::JdSDCFc;
        Refuse(__LINE__, refused, kNoDevice);
      }
      switch (backend) {
        case Backend::Processor: return K::JdFc;
        case Backend::Develix: return K::JdSDCFc;
        case Backend::Board: return K::JdPCBFc;
        case Backend::Graphics: return K::JdGPUFc;
      }
  }
  Refuse(__LINE__, refused, kNoClass);
}

bool IsConverterBuilt(ConverterKind kind) {
  switch (kind) {
    case ConverterKind::JdFc:
    case ConverterKind::JdSDCFc:
    case ConverterKind::QvFc:
    case ConverterKind::WkFc:
    case ConverterKind::QvSDCFc:
    case ConverterKind::WkSDCFc:
    case ConverterKind::RawFc:
    case ConverterKind::RawSDCFc:
    case ConverterKind::F2Fc:
    case ConverterKind::F2SDCFc:
    case ConverterKind::JdPenFc:
    case ConverterKind::ViFc:
    case ConverterKind::ViSDCFc:
    case ConverterKind::JdPCBFc:
    case ConverterKind::F2PCBFc:
    case ConverterKind::V4SDCFc:
    case ConverterKind::JdGPUFc:
    case ConverterKind::QvGPUFc:
    case ConverterKind::WkGPUFc: return true;
    default: return false;
  }
}

ConverterSource ConverterSourceOf(const JdIPKVD& reader) {
  ConverterSource s;
  switch (reader.GetFamily()) {
    case JdIPKVD::Family::Jd: s.family = RecordingFamily::Jd; break;
    case JdIPKVD::Family::F2: s.family = RecordingFamily::F2; break;
    case JdIPKVD::Family::Vi: s.family = RecordingFamily::Vi; break;
    case JdIPKVD::Family::Qv: s.family = RecordingFamily::Qv; break;
    case JdIPKVD::Family::Wk: s.family = RecordingFamily::Wk; break;
    case JdIPKVD::Family::V4: s.family = RecordingFamily::V4; break;
  }
  s.gen = reader.GetGen();
  s.play = reader.GetPlay();
  s.dsp = reader.GetDsp();
  s.fpn = reader.GetFpn();
  s.fsz = reader.GetFsz();
  s.defectList = reader.GetDefect();
  s.lutData = reader.GetLut();
  s.orderWord = reader.GetHeader().m_FrameInfoWord;
  s.alignment = reader.GetHeader().GetHeadWord();
  s.layout30000Only = reader.IsLayout30000Only();
  return s;
}

ConverterSource ConverterSourceOf(const veyRowFile& file) {
  ConverterSource s;
  s.family = RecordingFamily::Raw;
  s.gen = file.GetGen();
  s.play = file.GetPlay();
  s.fsz = file.GetFsz();
  s.fpn = file.GetFpn();
  return s;
}

namespace {

// What the QV and WK converters take from the file before init: the input depth (Develix
// converters), the order word and the alignment value; QV also the record flag.
void PrepareQvWk(BaseFc& fc, ConverterKind kind, const ConverterSource& s) {
  auto* qv = dynamic_cast<QvFc*>(&fc);
  if (!qv) return;
  if (kind == ConverterKind::QvSDCFc || kind == ConverterKind::WkSDCFc) {
    int16_t local = -1;
    int16_t& depth = s.inputDepth ? *s.inputDepth : local;
    if (depth == -1) depth = s.fsz->GetPixelBitLength() == 12 ? 1 : 0;
    qv->SetDepth(depth == 1);
  }
  qv->SetOrderWord(s.orderWord);
  if (s.alignment) qv->SetAlignment(*s.alignment);
  if (s.family == RecordingFamily::Qv) qv->recordFlag = s.layout30000Only;
}

// The steps after construction that every family shares: class, init, alignment.
void Finish(BaseFc& fc, int conversionClass, std::optional<int16_t> alignment) {
  fc.serverClass = static_cast<int16_t>(conversionClass);
  fc.init();
  if (alignment) fc.SetAlignment(*alignment);
}

}  // namespace

std::unique_ptr<BaseFc> CreateConverter(const ConverterSource& source, int conversionClass) {
  if (!source.gen || !source.play || !source.fsz)
    Refuse(__LINE__, 213, "Not support Device Type!");
  const ConverterKind kind =
      ChooseConverter(source.family, source.gen->GetDeviceType(), conversionClass);
  std::unique_ptr<BaseFc> fc =
      Make(kind, source, InterpolateTypeOfClass(conversionClass), conversionClass);
  if (!fc) Refuse(__LINE__, static_cast<int>(source.family) * 1000 + conversionClass, kNoClass);
  PrepareQvWk(*fc, kind, source);
  Finish(*fc, conversionClass, source.alignment);
  return fc;
}

std::unique_ptr<BaseFc> CreateJdConverter(const FcSections& sections, int conversionClass) {
  if (!sections.gen) Refuse(__LINE__, 213, "Not support Device Type!");
  const ConverterKind kind =
      ChooseConverter(RecordingFamily::Jd, sections.gen->GetDeviceType(), conversionClass);
  std::unique_ptr<BaseFc> fc =
      MakeJd(kind, sections, InterpolateTypeOfClass(conversionClass), conversionClass);
  if (!fc) Refuse(__LINE__, 3000 + conversionClass, kNoClass);
  Finish(*fc, conversionClass, std::nullopt);
  return fc;
}

}  // namespace jd_pkvd_fc
