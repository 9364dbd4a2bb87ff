#include "zelov56/FcDL/WkPkvdHedBuf.h"

#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "FcDL\\WkPkvdHedBuf";
constexpr size_t kDisplayOffset = 136;  // past the frame-size record
constexpr size_t kDisplayBytes = 20;    // five 32-bit words

std::span<const uint8_t> Part(std::span<const uint8_t> data, size_t offset, size_t bytes) {
  if (offset >= data.size()) return {};
  return data.subspan(offset, std::min(bytes, data.size() - offset));
}

// Refreshes an object of the same class in place, or makes a new one.
template <class T, class Base, class... Args>
void Refresh(std::unique_ptr<Base>& object, Args&&... args) {
  if (auto* same = dynamic_cast<T*>(object.get()); same && typeid(*same) == typeid(T))
    *same = T(std::forward<Args>(args)...);
  else
    object = std::make_unique<T>(std::forward<Args>(args)...);
}

}  // namespace

WkPkvHed::WkPkvHed(const ServerConfig& config) : CPkvHedBuf(config) {}

WkPkvHed::~WkPkvHed() = default;

std::span<const uint8_t> WkPkvHed::Data(std::string_view tag, size_t bytes) const {
  const std::span<const uint8_t> all = Section(tag);
  return all.first(std::min(bytes, all.size()));
}

void WkPkvHed::ReadSections() {
  CPkvHedBuf::ReadSections();
  ReadLut();
}

void WkPkvHed::ReadGen() {
  const fcdl::SectionEntry* entry = Entry("GENP");
  if (entry == nullptr) throw ulvoException(kSource, 32, 8, 0, "failed in reading the GEN section.");
  Refresh<jd_pkvd_fc::WkGen>(gen, Data("GENP", jd_pkvd_fc::WkGen::kRecordSize), entry->version);
}

void WkPkvHed::ReadPlayInto(std::unique_ptr<jd_pkvd_fc::BasePlay>& object, const fcdl::SectionEntry& entry,
                            std::span<const uint8_t> data) {
  if (entry.version == config.playV2Layout)
    Refresh<jd_pkvd_fc::WkPlayV2>(object, data.first(std::min(data.size(), jd_pkvd_fc::WkPlayV2::kRecordSize)),
                                  entry.version);
  else
    Refresh<jd_pkvd_fc::WkPlayV1>(object, data.first(std::min(data.size(), jd_pkvd_fc::WkPlayV1::kRecordSize)),
                                  entry.version);
}

void WkPkvHed::ReadPlay() {
  const fcdl::SectionEntry* entry = Entry("PLAY");
  if (entry == nullptr) throw ulvoException(kSource, 48, 8, 0, "failed in reading the PLAY section.");
  ReadPlayInto(play, *entry, Section("PLAY"));
  auto* wk = GetWkPlay();
  if (const auto* g = GetWkGen()) {
    wk->SetDeviceType(g->GetDrpType());
    wk->SetFirmwareWord(static_cast<uint32_t>(g->GetDrpVersion()));
  }
  WkGnBlks list(*wk);
  list.blockAware = wk->IsBlockRecording() ? 1 : 0;
  if (blocks)
    *blocks = std::move(list);
  else
    blocks = std::make_unique<WkGnBlks>(std::move(list));
}

void WkPkvHed::ReadPly0() {
  const fcdl::SectionEntry* entry = Entry("PLY0");
  if (entry == nullptr) return;
  ReadPlayInto(ply0, *entry, Section("PLY0"));
}

void WkPkvHed::ReadFpn() {
  const fcdl::SectionEntry* entry = Entry("FPNP");
  if (entry == nullptr) return;
  // The first image column as the recorded-file reader places it.
  int firstColumn = 0;
  if (const auto* wk = GetWkPlay()) {
    const std::span<const uint8_t> record = Part(Section("PLAY"), wk->GetConditionOffset(), 84);
    if (record.size() >= 18)
      firstColumn = static_cast<int16_t>((record[8] << 8) | record[9]) - static_cast<int16_t>((record[16] << 8) | record[17]);
  }
  Refresh<jd_pkvd_fc::WkFpn>(fpn, Section("FPNP"), firstColumn, entry->version);
}

void WkPkvHed::ReadFsz() {
  const auto* wk = GetWkPlay();
  if (wk == nullptr) return;
  Refresh<jd_pkvd_fc::WkFsz>(fsz, Part(Section("PLAY"), wk->GetConditionOffset(), jd_pkvd_fc::CfszdtFsz::kRecordSize),
                             false);
  fsz->SetLayoutVersion(0xFFFFFFFFu);
  fsz->SetHeadWord(static_cast<int16_t>(HeaderWord(34)));
}

void WkPkvHed::ReadDsp() {
  const auto* wk = GetWkPlay();
  if (wk == nullptr) return;
  const uint32_t version = directory.empty() ? 0 : directory.front().version;
  Refresh<jd_pkvd_fc::WkDsp>(dsp, Part(Section("PLAY"), wk->GetConditionOffset() + kDisplayOffset, kDisplayBytes),
                             version);
}

void WkPkvHed::ReadLut() {
  const fcdl::SectionEntry* entry = Entry(" LUT");
  if (entry == nullptr) return;
  const std::span<const uint8_t> data = Data(" LUT", jd_pkvd_fc::WkLutDat::kRecordSize);
  if (lut_)
    *lut_ = jd_pkvd_fc::WkLutDat(data, entry->version);
  else
    lut_ = std::make_unique<jd_pkvd_fc::WkLutDat>(data, entry->version);
}

bool WkPkvHed::HasTimeStamps() const {
  if (HeaderWord(36) == 0) return false;
  const auto* wk = GetWkPlay();
  return wk != nullptr && gen != nullptr && wk->HasFrameInfoData(*gen);
}

const jd_pkvd_fc::WkGen* WkPkvHed::GetWkGen() const { return dynamic_cast<const jd_pkvd_fc::WkGen*>(gen.get()); }
jd_pkvd_fc::WkBasePlay* WkPkvHed::GetWkPlay() const { return dynamic_cast<jd_pkvd_fc::WkBasePlay*>(play.get()); }
jd_pkvd_fc::WkFsz* WkPkvHed::GetWkFsz() const { return dynamic_cast<jd_pkvd_fc::WkFsz*>(fsz.get()); }

jd_pkvd_fc::ConverterSource WkPkvHed::Source() const {
  jd_pkvd_fc::ConverterSource s;
  s.family = jd_pkvd_fc::RecordingFamily::Wk;
  s.gen = gen.get();
  s.play = play.get();
  s.dsp = dsp.get();
  s.fpn = fpn.get();
  s.fsz = fsz.get();
  s.lutData = lut_.get();
  s.orderWord = HeaderWord(40);
  s.alignment = static_cast<int16_t>(HeaderWord(34));
  return s;
}

}  // namespace zelov56
