#include "cif2pkvd/cartridge/reader/SceneReader.h"

#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

#include "cif2pkvd/cartridge/DeviceModels.h"
#include "cif2pkvd/cartridge/src/Fields.h"
#include "cif2pkvd/decode/V2sConv.h"
#include "cif2pkvd/decode/ViConv.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace cif2pkvd {

using detail::Host16;
using detail::HostS16;
using detail::HostS32;

namespace {

template <typename... Args>
std::string format(const char* fmt, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, fmt, args...);
  return text;
}

std::string iniPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (folder + "/" + SceneReader::kIniFile).toStdString();
}

}  // namespace

SceneReader::SceneReader() = default;

SceneReader::~SceneReader() {
  releaseConverter();
  Close();
}

std::string SceneReader::IniValue(const char* key, const char* fallback) {
  QSettings ini(QString::fromStdString(iniPath()), QSettings::IniFormat);
  const QString value = ini.value(QString(kIniSection) + "/" + key, fallback).toString().left(260);
  return value.toStdString();
}

std::string SceneReader::VersionPathFor(const std::string& imagePath, const std::string& name) {
  const size_t cut = imagePath.find_last_of("/\\");
  if (cut != std::string::npos && cut >= 2) return imagePath.substr(0, cut + 1) + name;
  return name;
}

int SceneReader::ChooseImageFile(std::string& path) {
  const QString initial = QString::fromStdString(IniValue("image file", "imge.dat"));
  QFileDialog dialog(nullptr, QString(), initial, "TORMAVEX image files {*.dat} (*.dat)");
  dialog.setDefaultSuffix("dat");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const int result = dialog.exec();
  path = result == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front().toStdString()
                                                                          : std::string();
  return result;
}

int SceneReader::Load(const std::string* path, int mode) {
  Close();
  std::string p;
  if (path) {
    p = *path;
  } else {
    ChooseImageFile(p);
    if (p.empty()) return -2;
  }
  m_imagePath = p;
  ulvo::DebugOutput("%s\n", p.c_str());
  m_versionPath = VersionPathFor(p, IniValue("version file", "iver.dat"));
  auto magazine = std::make_unique<DataMagazine>(m_versionPath, m_imagePath);
  if (magazine->Open(mode) != 1) return -1;
  m_magazine = std::move(magazine);
  for (int i = 0; i < m_magazine->GetCount(); ++i) {
    auto info = std::make_unique<SceneInfo>();
    fill(i, *info);
    m_scenes.push_back(std::move(info));
  }
  return 0;
}

void SceneReader::fill(int i, SceneInfo& info) {
  DataMagazine& dm = *m_magazine;
  const std::string code = dm.GetTypeCode(i);
  std::string shortCode;
  const bool known = LookupShortCode(code.c_str(), shortCode) == 4;
  if (dm.LoadScene(i) != 0) {
    if (known) info.type = shortCode;
    info.error = 1;
    return;
  }
  if (known) info.type = shortCode;
  const uint16_t id = dm.GetSceneId(i);
  for (uint16_t v = id; v != 0 && (v & 0xFF) != 0; v = uint16_t(v >> 8)) info.id.push_back(char(v & 0xFF));
  const uint16_t version = dm.GetVersion(i);
  info.version = format("%2x.%02x", version >> 8, version & 0xFF);
  info.sceneNumber = int32_t(dm.GetSceneNumber(i));
  const uint8_t* d = dm.GetRecordDate(i);
  info.recordDate = format("%02d/%02d/%02d %02d:%02d:%02d", d[0] % 100, d[1], d[2], d[3], d[4], d[5]);
  const SceneObject* s = dm.GetScene(i);
  const Block* rec = s ? s->RecordingBlock() : nullptr;
  if (!rec) return;
  const Block* image = s->ImageBlock();
  const bool v2 = dynamic_cast<const V2sObject*>(s) != nullptr;
  info.frameRate = image ? Host16(*image, v2 ? 2 : 6) : 0;
  info.firstFrame = HostS32(*rec, 176);
  info.lastFrame = info.recordedLastFrame = HostS32(*rec, 180);
  // A scene whose image file ends before its last frame is listed with the frames it holds
  // (one that holds none keeps its range: its conversion tells where the file ends).
  std::optional<DataMagazine::MissingFrame> missing;
  if (const auto* vi = dynamic_cast<const ViObject*>(s))
    missing = dm.FirstMissingViFrame(i, *vi, info.firstFrame, info.lastFrame);
  else if (auto* v2 = dynamic_cast<V2sObject*>(dm.GetScene(i)))
    missing = dm.FirstMissingV2sFrame(i, *v2, info.firstFrame, info.lastFrame);
  if (missing && missing->fileEnds && missing->frame > info.firstFrame) info.lastFrame = missing->frame - 1;
  info.recordingValue = HostS32(*rec, 472);
  size_t end = 216;
  while (end < rec->size() && (*rec)[end] != 0) ++end;
  info.title.assign(rec->begin() + 216, rec->begin() + long(std::min(end, rec->size())));
  info.triggerMode = s->GetTriggerPositionText();
  info.sizeMode = s->GetSizeModeText();
  info.shutter = s->GetShutterText();
  const uint8_t* t = rec->data() + 196;
  info.triggerTime = format("%02d/%02d/%02d %02d:%02d:%02d:%04d", t[0] % 100, t[1], t[2], t[3], t[4], t[5],
                            int(Host16(*rec, 202)));
  if (const Block* camera = s->CameraBlock()) info.cameraValue = format("%ld", long(HostS16(*camera, 114)));
}

int SceneReader::Close() {
  releaseConverter();
  m_magazine.reset();
  m_scenes.clear();
  m_selected = -1;
  return 0;
}

const SceneInfo* SceneReader::GetSceneInfo(int i) const {
  return i >= 0 && size_t(i) < m_scenes.size() ? m_scenes[size_t(i)].get() : nullptr;
}

bool SceneReader::IsUnreadable(int i) const {
  const SceneInfo* info = GetSceneInfo(i);
  return info && info->error != 0 && m_magazine->KindOf(i) != SceneKind::None;
}

std::string SceneReader::SceneNumberText(int i) const {
  return m_magazine ? format("%05ld", long(int32_t(m_magazine->GetSceneNumber(i)))) : std::string();
}

void SceneReader::releaseConverter() {
  m_viConv.reset();
  m_v2Conv.reset();
  m_picture = nullptr;
}

bool SceneReader::SelectScene(int i) {
  m_fetched = false;
  releaseConverter();
  if (!m_magazine || i < 0 || i >= m_magazine->GetCount()) return false;
  DataMagazine& dm = *m_magazine;
  SceneObject* s = dm.GetScene(i);
  if (!s || s->Invalid()) return false;
  bool ok = false;
  switch (dm.KindOf(i)) {
    case SceneKind::Vi:
    case SceneKind::Zr2:
    case SceneKind::Ebra: {
      auto& v = static_cast<ViObject&>(*s);
      if (!v.RecordingBlock()) break;
      if (dm.KindOf(i) != SceneKind::Ebra && dm.ReadReferenceImage(i, v) != 0) break;
      const bool colour = v.ConverterFlagZero();
      if (dm.KindOf(i) == SceneKind::Zr2) m_viConv = std::make_unique<Zr2Conv>(v, colour);
      else if (dm.KindOf(i) == SceneKind::Ebra) m_viConv = std::make_unique<ebraConv>(v, colour);
      else m_viConv = std::make_unique<ViConv>(v, colour);
      ok = m_viConv->Initialise() == 0;
      break;
    }
    case SceneKind::V2s:
    case SceneKind::V3: {
      auto& v = static_cast<V2sObject&>(*s);
      if (!v.RecordingBlock()) break;
      if (auto* v3 = dynamic_cast<V3Object*>(&v)) {
        if (dm.ReadV3FrameIndexTable(i, *v3) != 0) break;
        m_v2Conv = std::make_unique<V3Conv>(v);
      } else {
        if (dm.ReadV2sFrameIndex(i, v) != 0) break;
        m_v2Conv = std::make_unique<V2sConv>(v);
      }
      ok = true;
      break;
    }
    case SceneKind::None: return false;
  }
  if (!ok) {
    releaseConverter();
    s->SetInvalid();
    return false;
  }
  m_selected = i;
  return true;
}

const RGBObject* SceneReader::GetFrame(int i, int32_t n) {
  const SceneInfo* info = GetSceneInfo(i);
  if (!info || !m_magazine || i != m_selected) return nullptr;
  if (n > info->lastFrame) n = info->lastFrame;
  if (std::min(n, info->lastFrame) < info->firstFrame) n = info->firstFrame;
  DataMagazine& dm = *m_magazine;
  SceneObject* s = dm.GetScene(i);
  const RGBObject* picture = nullptr;
  if (s) {
    if (auto* v = dynamic_cast<ViObject*>(s); v && m_viConv) {
      // A frame that cannot be read gives no picture rather than the previous frame again.
      if (dm.ReadViFrame(i, n, *v) == 0 && v->CurrentFrame())
        picture = m_viConv->Decode(*v->CurrentFrame(), v->ConverterFlagZero(), true);
    } else if (auto* w = dynamic_cast<V2sObject*>(s); w && m_v2Conv) {
      if (dm.ReadV2sFrame(i, n, *w) == 0 && w->CurrentFrame()) {
        m_v2Conv->Decode(*w, !w->ConverterFlagZero(), true);
        picture = m_v2Conv->Result();
      }
    }
  }
  m_fetched = true;
  m_selected = i;
  m_frame = n;
  m_picture = picture;
  return picture;
}

int SceneReader::ConverterMode() const {
  if (!m_magazine || m_selected < 0) return 1;
  switch (m_magazine->KindOf(m_selected)) {
    case SceneKind::Vi:
    case SceneKind::Zr2:
    case SceneKind::Ebra: return m_viConv ? m_viConv->GetWhiteBalanceMode() : 1;
    case SceneKind::V2s:
    case SceneKind::V3: return -1;
    case SceneKind::None: return 1;
  }
  return 1;
}

int SceneReader::DrawFrame(QPaintDevice* device, const RGBObject* picture) {
  if (!device || !picture || !picture->data() || picture->width() <= 0 || picture->height() <= 0) return 1;
  const int w = picture->width(), h = picture->height();
  QImage image(w, h, QImage::Format_BGR888);
  for (int y = 0; y < h; ++y) {
    // Bottom-up pictures (row order 1) keep their last row at the top of the window.
    const int from = picture->rowOrder() == 1 ? h - 1 - y : y;
    const uint8_t* src = picture->data() + size_t(from) * size_t(w) * size_t(picture->channels());
    uint8_t* dst = image.scanLine(y);
    if (picture->channels() == 1) {
      for (int x = 0; x < w; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
    } else {
      std::memcpy(dst, src, size_t(w) * 3);
    }
  }
  QPainter painter(device);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(0, 0, device->width(), device->height()), image);
  return 1;
}

}  // namespace cif2pkvd
