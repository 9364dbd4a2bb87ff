// The current frame: reading the stored frame of a position from the open source and handing
// it to the converter.
#include <span>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "ulvolib/image/IMGObject.h"

namespace jd_pkvd_fc {

namespace {

// Bytes of one stored frame of the open source (the reader's buffer holds the margin frame of
// K-HED recordings as well).
size_t StoredFrameBytes(const JdIPKVD* reader, const veyRowFile* raw, const ViObject* scene) {
  if (reader) return reader->GetFrameBufferSize();
  if (raw) return raw->GetFrameSize();
  return scene && scene->m_pFrame ? scene->m_pFrame->GetSize() : 0;
}

}  // namespace

const uint8_t* CJdPkvdFc::GetFrameData(int32_t block, int32_t frame) {
  if (m_media) {
    ViObject* scene = m_media->GetViScene(m_currentSegment);
    const int rc = m_scene.secondKind ? m_media->ReadVir2Frame(m_currentSegment, frame, scene)
                                      : m_media->ReadViFrame(m_currentSegment, frame, scene);
    return rc == 0 && scene && scene->m_pFrame ? scene->m_pFrame->GetData() : nullptr;
  }
  if (m_raw) return m_raw->GetFrame(static_cast<uint32_t>(frame));
  return m_reader->ReadFrame(static_cast<int16_t>(block), frame);
}

void CJdPkvdFc::LoadCurrentFrame() {
  RequireOpen(__LINE__);
  m_frameData = GetFrameData(m_currentBlock, m_currentFrame);
  // A scene frame that cannot be read leaves no image to develop.
  if (!m_frameData) RaiseServerError(__LINE__, 3, "DM-file frame read error.");
  m_converter->SetCurrentFrame(m_currentBlock, m_currentFrame);
  const size_t stored = StoredFrameBytes(m_reader.get(), m_raw.get(),
                                         m_media ? m_media->GetViScene(m_currentSegment) : nullptr);
  const size_t offset = std::min<size_t>(CurrentFsz()->GetImageOffset(), stored);
  m_converter->SetImage(std::span<const uint8_t>(m_frameData + offset, stored - offset));
}

void CJdPkvdFc::SelectFirstFrame() {
  int16_t block = 0;
  int32_t frame = 0;
  if (m_reader && !m_reader->GetFirstBlock(block, frame)) block = 0;
  m_currentBlock = block;
  m_currentFrame = 0;
  LoadCurrentFrame();
}

}  // namespace jd_pkvd_fc
