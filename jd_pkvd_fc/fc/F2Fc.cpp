#include "jd_pkvd_fc/fc/F2Fc.h"

#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"

namespace jd_pkvd_fc {

bool F2Fc::IsF2Coding() const { return DeviceType().starts_with("qva0"); }

void F2Fc::init() {
  JdFc::init();
  if (!IsF2Coding()) return;
  auto f2 = std::make_unique<C8064F2Fc>(8);
  f2->SetWidth(static_cast<uint16_t>(frameWidth));
  f2->SetHeight(static_cast<uint16_t>(frameHeight));
  decompressor = std::move(f2);
  fpnBlackOffset = static_cast<uint16_t>(
      fpn && fpn->HasBlackLevel() ? fpn->GetBlackLevel() : gen->GetBlackLevel());
}

namespace {
SDCFeatures F2Features() {
  SDCFeatures f;
  f.name = "F2SDCFc";
  return f;
}
}  // namespace

F2SDCFc::F2SDCFc(const FcSections& sections, int interp)
    : SDCFc<F2Fc>(F2Features(), 30, interp, sections, 1) {
  kind = 2;
}

void F2SDCFc::init() {
  OpenContext(74);
  if (!IsF2Coding()) throw BaseFcException("F2SDCFc", 93, 213, errno, "Not support Device Type!");
  OpenHandle(6, 98);
  ApplyInterpolation(2002);
  Checked([&] {
    F2Fc::init();
    SendFrameGeometry(IsMonochrome() ? 3 : 1);
    FillBitmapHeader();
    ConvertPresets();
    ApplyRecordedWB();
    SendDefectList();
  });
  initialised = true;
}

void F2SDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("F2SDCFc::SetImage()\n");
  TakeFrame(frame);
  MirrorBorders();
}

}  // namespace jd_pkvd_fc
