// Recording information: the recorder's identity, the recorded range, date-time, trigger,
// shutter and frame geometry of the open source.
#include <cstdio>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

std::string Format(const char* format, long long a, long long b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Width in the high and height in the low 16 bits; exchanged at 90 and 270 degrees.
int32_t PackSize(int32_t width, int32_t height, int angle) {
  if (angle == 90 || angle == 270) std::swap(width, height);
  return static_cast<int32_t>((static_cast<uint32_t>(width) << 16) | (static_cast<uint32_t>(height) & 0xFFFF));
}

}  // namespace

int16_t CJdPkvdFc::InformationBlock() const {
  const BasePlay* play = CurrentPlay();
  return play && play->IsMultiBlock() ? static_cast<int16_t>(m_currentBlock) : int16_t{0};
}

BasePlay* CJdPkvdFc::RecordedPlay() const {
  if (m_reader && m_reader->GetPly0()) return m_reader->GetPly0();
  return CurrentPlay();
}

PlayTextContext CJdPkvdFc::TextContext(int32_t frameTimeMode, int32_t triggerShift) const {
  PlayTextContext ctx;
  ctx.gen = CurrentGen();
  ctx.fsz = CurrentFsz();
  ctx.etime = m_reader ? m_reader->GetETime() : nullptr;
  ctx.frameRate = ctx.fsz ? ctx.fsz->GetFrameRate() : 0;
  ctx.frameRateMode = ctx.fsz ? ctx.fsz->GetFrameRateMode() : 0;
  ctx.timeFlags = ctx.gen ? ctx.gen->GetTimeFlags() : 0;
  ctx.frameTimeMode = frameTimeMode;
  ctx.cutOffset = triggerShift;
  return ctx;
}

// ---- identity of the recorder ----

HRESULT CJdPkvdFc::get_DrpId(std::string* value) {
  RequireOpen(__LINE__);
  const int32_t id = CurrentGen()->GetDrpId();
  if (IsLayout3200OrMedia()) {
    *value = std::string(1, static_cast<char>(id & 0xFF));
  } else {
    *value = Format("%lld", id);
  }
  return S_OK;
}

HRESULT CJdPkvdFc::get_DrpType(std::string* value) {
  RequireOpen(__LINE__);
  const std::string type = CurrentGen()->GetDrpType();
  *value = type.substr(0, type.find('\0'));
  return S_OK;
}

HRESULT CJdPkvdFc::get_DrpFirmwareSN(std::string* value) {
  RequireOpen(__LINE__);
  *value = Format("%04lld", CurrentGen()->GetDrpFirmwareSN());
  return S_OK;
}

HRESULT CJdPkvdFc::get_DrpVersion(std::string* value) {
  RequireOpen(__LINE__);
  const uint32_t v = static_cast<uint32_t>(CurrentGen()->GetDrpVersion());
  *value = Format(IsLayout3200OrMedia() ? "%llx.%02llx" : "%lld.%02lld", v >> 16, (v >> 8) & 0xFF);
  return S_OK;
}

HRESULT CJdPkvdFc::get_MemorySize(std::string* value) {
  RequireOpen(__LINE__);
  *value = Format("%lld", static_cast<int32_t>(CurrentGen()->GetMemorySize()));
  return S_OK;
}

HRESULT CJdPkvdFc::get_DrpMACAddress(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentGen()->GetDrpMACAddress();
  return S_OK;
}

HRESULT CJdPkvdFc::get_HardwareREV(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentGen()->GetHardwareREV();
  return S_OK;
}

// ---- the recording ----

// The recorded range of the information block; of the whole recording for a multi-block burst
// or linear recording.
static Range<long> RecordedRangeOf(const BasePlay& play, int32_t currentBlock) {
  int16_t block = 0;
  if (play.IsMultiBlock()) block = play.IsBlockRecording() ? int16_t{-1} : static_cast<int16_t>(currentBlock);
  return play.GetPlayRange(block);
}

HRESULT CJdPkvdFc::get_RecordedBegin(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(RecordedRangeOf(*CurrentPlay(), m_currentBlock).first);
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecordedEnd(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(RecordedRangeOf(*CurrentPlay(), m_currentBlock).last);
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecordedTime(std::string* value) {
  RequireOpen(__LINE__);
  const PlayTextContext ctx = TextContext(0, 0);
  const BasePlay* play = RecordedPlay();
  const int16_t block = InformationBlock();
  const bool jd = m_reader && m_reader->GetFamily() == JdIPKVD::Family::Jd;
  *value = jd ? play->GetBlockTimeText(ctx, block) : play->GetBlockTimeTextShort(ctx, block);
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecordedTime_ns(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = m_reader ? dynamic_cast<const WkBasePlay*>(RecordedPlay()) : nullptr;
  if (!wk) return get_RecordedTime(value);
  *value = wk->GetBlockTimeTextNs(TextContext(0, 0), InformationBlock());
  return S_OK;
}

HRESULT CJdPkvdFc::get_SceneNumber(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetSceneNumber();
  return S_OK;
}

HRESULT CJdPkvdFc::get_Comment(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetComment();
  return S_OK;
}

HRESULT CJdPkvdFc::get_TriggerSelect(int16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetTriggerMode();
  return S_OK;
}

HRESULT CJdPkvdFc::get_TriggerValue(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetTriggerValue();
  return S_OK;
}

HRESULT CJdPkvdFc::get_ShutterSpeed(int32_t* value) {
  RequireOpen(__LINE__);
  const BasePlay* play = CurrentPlay();
  if (!IsLayout3200OrMedia()) {
    *value = play->GetShutterSpeed();
    return S_OK;
  }
  const int32_t code = play->GetShutterCode();
  const auto* vi = dynamic_cast<const ViPlay*>(play);
  const auto* fsz = dynamic_cast<const ViFsz*>(CurrentFsz());
  *value = code == -2 && vi && fsz ? fsz->GetShutterTableValue(vi->GetShutterTableIndex()) : code;
  return S_OK;
}

HRESULT CJdPkvdFc::get_SensorTemp(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetSensorTemperature();
  return S_OK;
}

HRESULT CJdPkvdFc::get_SyncStatus(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetSyncStatusText();
  return S_OK;
}

HRESULT CJdPkvdFc::get_CameraSN(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetModelNumber();
  return S_OK;
}

HRESULT CJdPkvdFc::get_ShutterValueNumerator(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetShutterNumerator();
  return S_OK;
}

HRESULT CJdPkvdFc::get_ShutterValueDenominator(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetShutterDenominator();
  return S_OK;
}

HRESULT CJdPkvdFc::get_SensorType(std::string* value) {
  RequireOpen(__LINE__);
  static constexpr const char* kKinds[] = {"", "BW", "RGB1", "RGB2", "RGB3", "RGB4"};
  const int kind = CurrentPlay()->GetFrameHeaderType() & 0xF;
  *value = kind < 6 ? kKinds[kind] : "";
  return S_OK;
}

// ---- frame size ----

HRESULT CJdPkvdFc::get_FrameRate(int32_t* value) {
  RequireOpen(__LINE__);
  uint32_t rate = CurrentFsz()->GetFrameRate();
  if (const auto* wk = dynamic_cast<const WkBasePlay*>(CurrentPlay()); wk && wk->IsDual()) rate /= 2;
  *value = static_cast<int32_t>(rate);
  return S_OK;
}

HRESULT CJdPkvdFc::get_FramePixcels(int32_t* value) {
  RequireOpen(__LINE__);
  const BaseFsz* fsz = CurrentFsz();
  *value = PackSize(fsz->GetWidth(), fsz->GetHeight(), m_converter->rotate);
  return S_OK;
}

HRESULT CJdPkvdFc::get_DispPixcels(int32_t* value) {
  RequireOpen(__LINE__);
  const BaseFsz* fsz = CurrentFsz();
  *value = PackSize(fsz->GetDispWidth(), fsz->GetDispHeight(), m_converter->rotate);
  return S_OK;
}

HRESULT CJdPkvdFc::get_FrameLength(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(CurrentFsz()->GetFrameLength());
  return S_OK;
}

HRESULT CJdPkvdFc::get_ShutterValueNumMax(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(CurrentFsz()->GetShutterValueNumMax());
  return S_OK;
}

HRESULT CJdPkvdFc::get_DualRecFrameRate(double* value) {
  RequireOpen(__LINE__);
  *value = -1.0;
  const auto* gen = dynamic_cast<const WkGen*>(CurrentGen());
  const auto* wk = dynamic_cast<const WkBasePlay*>(CurrentPlay());
  if (gen && wk) *value = wk->GetDualRecFrameRate(gen->GetDualRecMode());
  return S_OK;
}

}  // namespace jd_pkvd_fc
