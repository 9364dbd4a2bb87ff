#include "zelov56/FcDL/QvModelTable.h"

#include <cctype>

#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "ulvolib/Utility/ulvoException.h"

namespace zelov56 {

namespace {

constexpr const char* kQvTableSource = "FcDL\\QvModelTable";

std::string QvTrimmedUpper(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  std::string out = text.substr(first, last - first + 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<QvModel> QvModelOf(const std::string& modelText, const std::string& headText) {
  const std::string model = QvTrimmedUpper(modelText);
  if (model == "QV1" || model == "QV1F") return QvModel::kQv1;
  if (model == "QV3") return QvModel::kQv3;
  if (model == "QV5" || model == "QV5F") {
    if (headText == "P1V1") return QvModel::kQv5_P1V1;
    if (headText == "B1S4") return QvModel::kQv5_B1S4;
    return std::nullopt;
  }
  if (model == "QV8" || model == "QV8F") return QvModel::kQv8;
  return std::nullopt;
}

const char* QvModelName(QvModel model) {
  switch (model) {
    case QvModel::kQv1: return "Qv1";
    case QvModel::kQv3: return "Qv3";
    case QvModel::kQv5_P1V1: return "Qv5_P1V1";
    case QvModel::kQv5_B1S4: return "Qv5_B1S4";
    case QvModel::kQv8: return "Qv8";
  }
  return "";
}

bool QvGraphicsCard(int32_t t) { return t == 4 || t == 7 || t == 8; }

int32_t QvAlgorithm(int32_t t) {
  if (t == 2 || t == 4) return 0;
  if (t == 5 || t == 7) return 1;
  if (t == 6 || t == 8) return 2;
  return -1;
}

int32_t QvEngineClass(int32_t t) {
  if (QvGraphicsCard(t) || t == 2 || t == 5 || t == 6) return t;
  return 2;
}

uint16_t QvStampPixels(QvModel model) { return model == QvModel::kQv5_B1S4 ? 256 : 64; }

std::unique_ptr<QvPkvFrmBuf> MakeQvFrameBuffer(QvModel model) {
  switch (model) {
    case QvModel::kQv1: return std::make_unique<Qv1PkvFrmBuf>();
    case QvModel::kQv3: return std::make_unique<Qv3PkvFrmBuf>();
    case QvModel::kQv5_P1V1: return std::make_unique<Qv5_P1V1PkvFrmBuf>();
    case QvModel::kQv5_B1S4: return std::make_unique<Qv5_B1S4PkvFrmBuf>();
    case QvModel::kQv8: return std::make_unique<Qv8PkvFrmBuf>();
  }
  return nullptr;
}

std::unique_ptr<QvPkvHed> MakeQvHeader(QvModel model, const ServerConfig& config) {
  switch (model) {
    case QvModel::kQv1: return std::make_unique<Qv1PkvHed>(config);
    case QvModel::kQv3: return std::make_unique<Qv3PkvHed>(config);
    case QvModel::kQv5_P1V1: return std::make_unique<Qv5_P1V1PkvHed>(config);
    case QvModel::kQv5_B1S4: return std::make_unique<Qv5_B1S4PkvHed>(config);
    case QvModel::kQv8: return std::make_unique<Qv8PkvHed>(config);
  }
  return nullptr;
}

std::unique_ptr<QvFrameInfo> MakeQvFrameInfo(QvModel model) {
  switch (model) {
    case QvModel::kQv5_P1V1:
    case QvModel::kQv5_B1S4: return std::make_unique<Qv5FrameInfo>();
    case QvModel::kQv8: return std::make_unique<Qv8FrameInfo>();
    default: return std::make_unique<QvFrameInfo>();
  }
}

jd_pkvd_fc::ConverterSource QvConverterSource(const QvPkvHed& h) {
  jd_pkvd_fc::ConverterSource s;
  s.family = jd_pkvd_fc::RecordingFamily::Qv;
  s.gen = h.GetGen();
  s.play = h.GetPlay();
  s.dsp = h.GetDsp();
  s.fpn = h.GetFpn();
  s.fsz = h.GetFsz();
  s.orderWord = h.HeaderWord(40);
  s.alignment = static_cast<int16_t>(h.HeaderWord(34));
  bool only30000 = !h.directory.empty();
  for (const fcdl::SectionEntry& e : h.directory)
    if (e.version != QvPkvHed::kDsppLayoutLimit) only30000 = false;
  s.layout30000Only = only30000;
  return s;
}

QvStampLayout QvStampLayout::Of(uint16_t word, uint32_t blockBytes, uint32_t recordBytes) {
  QvStampLayout l;
  if (word == 0) return l;
  if (blockBytes >= recordBytes)
    throw ulvoException(kQvTableSource, __LINE__, 29, 0, "Frame record smaller than its time-stamp block.");
  l.present = true;
  l.blockBytes = blockBytes;
  l.after = (word & 4) != 0;
  if (l.after)
    l.stampOffset = recordBytes - blockBytes;
  else
    l.imageOffset = blockBytes;
  return l;
}

bool QvStampReadFits(uint32_t length, uint32_t piece, uint32_t index, uint32_t blockBytes) {
  if (length == 0) return false;
  if (piece == 0) return length <= blockBytes;
  const uint64_t pieces = length / piece;
  const uint64_t reach = uint64_t(length) * index + (pieces == 0 ? 0 : (2 * pieces - 1) * uint64_t(piece));
  return reach <= blockBytes;
}

}  // namespace zelov56
