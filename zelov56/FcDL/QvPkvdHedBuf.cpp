#include "zelov56/FcDL/QvPkvdHedBuf.h"

#include <algorithm>

#include "fcdl/SaveHeader.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"

namespace zelov56 {

namespace {

constexpr const char* kQvHedSource = "FcDL\\PkvdHedBuf";

std::span<const uint8_t> QvHedPart(std::span<const uint8_t> data, size_t offset, size_t bytes) {
  if (offset >= data.size()) return {};
  return data.subspan(offset, std::min(bytes, data.size() - offset));
}

// Refills an object of the same class, or makes a new one.
template <class T, class Base, class... Args>
void QvHedRefresh(std::unique_ptr<Base>& object, Args&&... args) {
  if (auto* same = dynamic_cast<T*>(object.get()); same && typeid(*same) == typeid(T))
    *same = T(std::forward<Args>(args)...);
  else
    object = std::make_unique<T>(std::forward<Args>(args)...);
}

}  // namespace

QvPkvHed::QvPkvHed(const ServerConfig& config) : CPkvHedBuf(config) {}

QvPkvHed::~QvPkvHed() = default;

size_t QvPkvHed::Append(const uint8_t* data, size_t length) {
  if (received == 0) backup_.clear();  // a new header (first piece, or after Reset)
  const uint32_t before = received;
  size_t taken = 0;
  try {
    taken = AddData(data, length);
  } catch (...) {
    // The bytes the header took before the failure are kept as they came.
    if (received > before) backup_.insert(backup_.end(), data, data + (received - before));
    throw;
  }
  backup_.insert(backup_.end(), data, data + taken);
  return taken;
}

void QvPkvHed::Save(const std::string& path) const {
  if (backup_.empty()) throw PkvHedBufException(__LINE__, "no header to save.");
  fcdl::SaveHeader(path, backup_.data(), std::min<size_t>(backup_.size(), received));
}

std::span<const uint8_t> QvPkvHed::Data(std::string_view tag, size_t bytes) const {
  const std::span<const uint8_t> all = Section(tag);
  return all.first(std::min(bytes, all.size()));
}

void QvPkvHed::ReadGen() {
  const fcdl::SectionEntry* entry = Entry("GENP");
  if (entry == nullptr) throw ulvoException(kQvHedSource, __LINE__, 8, 0, "failed in reading the GEN section.");
  QvHedRefresh<jd_pkvd_fc::QvGen>(gen, Data("GENP", kGenBytes), entry->version);
}

void QvPkvHed::ReadPlay() {
  const fcdl::SectionEntry* entry = Entry("PLAY");
  if (entry == nullptr) throw ulvoException(kQvHedSource, __LINE__, 8, 0, "failed in reading the PLAY section.");
  const std::span<const uint8_t> data = Data("PLAY", kPlayBytes);
  QvHedRefresh<jd_pkvd_fc::QvPlay>(play, data, entry->version, gen ? gen->GetDrpType() : std::string());
  QvGnBlks list;
  list.BuildFromPlay(QvHedPart(data, kBlockAreaAt, QvGnBlks::kAreaBytes));
  list.SetBurst(GetQvPlay()->IsKHedSyncMode());  // record modes 6 to 8
  if (qvBlocks_)
    *qvBlocks_ = std::move(list);
  else
    qvBlocks_ = std::make_unique<QvGnBlks>(std::move(list));
}

void QvPkvHed::ReadPly0() {
  const fcdl::SectionEntry* entry = Entry("PLY0");
  if (entry == nullptr) return;
  QvHedRefresh<jd_pkvd_fc::QvPlay>(ply0, Data("PLY0", kPlayBytes), entry->version, std::string());
}

void QvPkvHed::ReadFpn() {
  const fcdl::SectionEntry* entry = Entry("FPNP");
  if (entry == nullptr) return;
  QvHedRefresh<jd_pkvd_fc::QvFpn>(fpn, Section("FPNP"), entry->version);
}

void QvPkvHed::ReadFsz() {
  const bool da8 = gen != nullptr && jd_pkvd_fc::BaseGen::IsQv8Device(*gen);
  QvHedRefresh<jd_pkvd_fc::QvFsz>(fsz, QvHedPart(Section("PLAY"), kFszAt, kFszBytes), da8);
  fsz->SetLayoutVersion(0xFFFFFFFFu);
  fsz->SetHeadWord(static_cast<int16_t>(HeaderWord(34)));
}

void QvPkvHed::ReadDsp() {
  const uint32_t first = directory.empty() ? 0 : directory.front().version;
  if (first > kDsppLayoutLimit) {
    QvHedRefresh<jd_pkvd_fc::QvDsp>(dsp, std::span<const uint8_t>{},
                                    QvHedPart(Section("PLAY"), kDisplayWordsAt, kDisplayWordsBytes), first);
    return;
  }
  const fcdl::SectionEntry* entry = Entry("DSPP");
  if (entry == nullptr) throw ulvoException(kQvHedSource, __LINE__, 8, 0, "failed in reading the DSP section.");
  QvHedRefresh<jd_pkvd_fc::QvDsp>(dsp, Data("DSPP", kDspBytes), std::span<const uint8_t>{}, entry->version);
}

jd_pkvd_fc::QvGen* QvPkvHed::GetQvGen() const { return dynamic_cast<jd_pkvd_fc::QvGen*>(gen.get()); }
jd_pkvd_fc::QvPlay* QvPkvHed::GetQvPlay() const { return dynamic_cast<jd_pkvd_fc::QvPlay*>(play.get()); }
jd_pkvd_fc::QvPlay* QvPkvHed::GetQvPly0() const { return dynamic_cast<jd_pkvd_fc::QvPlay*>(ply0.get()); }
jd_pkvd_fc::QvFsz* QvPkvHed::GetQvFsz() const { return dynamic_cast<jd_pkvd_fc::QvFsz*>(fsz.get()); }
jd_pkvd_fc::QvDsp* QvPkvHed::GetQvDsp() const { return dynamic_cast<jd_pkvd_fc::QvDsp*>(dsp.get()); }
jd_pkvd_fc::QvFpn* QvPkvHed::GetQvFpn() const { return dynamic_cast<jd_pkvd_fc::QvFpn*>(fpn.get()); }

void Qv5PkvHed::ReadSections() {
  QvPkvHed::ReadSections();
  if (gen != nullptr && gen->GetDrpVersion() < kStampVersion && header != nullptr && received >= 38) {
    header[36] = 0;
    header[37] = 0;
  }
}

}  // namespace zelov56
