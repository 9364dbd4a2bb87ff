// UnpackGroups (Group8064.h) written once over Highway and compiled for SSE4, AVX2 and AVX-512
// on x86-64 and for NEON and SVE on Arm, the best the processor has taken at run time: the eight
// samples of a band of a group at a time, in 16-bit lanes.
#include "jd_pkvd_fc/fc/src/Group8064.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "jd_pkvd_fc/fc/src/UnpackGroups.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace jd_pkvd_fc::detail {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void UnpackGroupsV(const uint8_t* in, int16_t* out, size_t count) {
#if HWY_TARGET == HWY_SCALAR
  for (size_t k = 0; k < count; ++k) UnpackGroupScalar(in + k * kGroupBytes, out + k * kGroupPixels);
#else
  const hn::FixedTag<uint8_t, 8> d8;
  const hn::FixedTag<uint16_t, 8> d16;
  const hn::RebindToSigned<decltype(d16)> di;
  const auto tenBits = hn::Set(d16, 0x03FF);
  for (size_t k = 0; k < count; ++k, in += kGroupBytes, out += kGroupPixels) {
    // The five bands of eight bytes; pixel k of band b keeps its upper bits in byte k of band b
    // and its lower bits in byte k of band b + 1.
    const auto a = hn::PromoteTo(d16, hn::LoadU(d8, in)), b = hn::PromoteTo(d16, hn::LoadU(d8, in + 8));
    const auto c = hn::PromoteTo(d16, hn::LoadU(d8, in + 16)), d = hn::PromoteTo(d16, hn::LoadU(d8, in + 24));
    const auto e = hn::PromoteTo(d16, hn::LoadU(d8, in + 32));
    hn::StoreU(hn::BitCast(di, hn::Or(hn::ShiftLeft<2>(a), hn::ShiftRight<6>(b))), di, out);
    hn::StoreU(hn::BitCast(di, hn::And(hn::Or(hn::ShiftLeft<4>(b), hn::ShiftRight<4>(c)), tenBits)), di, out + 8);
    hn::StoreU(hn::BitCast(di, hn::And(hn::Or(hn::ShiftLeft<6>(c), hn::ShiftRight<2>(d)), tenBits)), di, out + 16);
    hn::StoreU(hn::BitCast(di, hn::And(hn::Or(hn::ShiftLeft<8>(d), e), tenBits)), di, out + 24);
  }
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace jd_pkvd_fc::detail
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jd_pkvd_fc::detail {

HWY_EXPORT(UnpackGroupsV);

void UnpackGroups(const uint8_t* groups, int16_t* out, size_t count) {
  HWY_DYNAMIC_DISPATCH(UnpackGroupsV)(groups, out, count);
}

}  // namespace jd_pkvd_fc::detail
#endif  // HWY_ONCE
