// The current frame: selecting segment, block and frame, reading the stored frame of the
// position from the open source and handing it to the converter.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "ulvolib/Utility/DebugOutput.h"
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
  m_currentImage = std::span<const uint8_t>(m_frameData + offset, stored - offset);
  m_converter->SetImage(m_currentImage);
}

namespace {

// v clamped into (first, last); an empty range (0, -1) gives its first.
int32_t Clamp(int64_t v, int64_t first, int64_t last) {
  const int64_t m = std::min(last, v);
  return static_cast<int32_t>(m >= first ? m : first);
}

}  // namespace

// Frame 0 of the first block that stores frames, or the stored frame nearest to 0 when the
// block does not hold 0 (a later file of a recording whose block goes on over several files
// starts past it, one of frames before the trigger ends before it).
void CJdPkvdFc::SelectFirstFrame() {
  int16_t block = 0;
  int32_t frame = 0;
  if (m_reader && !m_reader->GetFirstBlock(block, frame)) block = 0;
  if (m_reader) {
    const std::vector<BlockIndex>& index = m_reader->GetBlockIndex();
    if (block >= 0 && static_cast<size_t>(block) < index.size()) {
      const Range<long>& stored = index[static_cast<size_t>(block)].storedFrames;
      if (!stored.IsEmpty()) frame = Clamp(0, stored.first, stored.last);
    }
  }
  m_currentBlock = block;
  m_currentFrame = frame;
  LoadCurrentFrame();
}

// ---- selection members ----

HRESULT CJdPkvdFc::get_NumSegments(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_media ? m_media->m_nSceneCount : (m_reader ? 1 : 0);
  return S_OK;
}

HRESULT CJdPkvdFc::get_NumFrames(int32_t* value) {
  RequireOpen(__LINE__);
  const BasePlay* play = CurrentPlay();
  int64_t frames = 0;
  for (int16_t i = 0; i < play->GetBlockCount(); ++i) {
    const int64_t n = int64_t{play->GetLastFrame(i)} - play->GetFirstFrame(i) + 1;
    if (n > 0) frames += n;
  }
  *value = static_cast<int32_t>(frames);
  return S_OK;
}

// The frames the file's header gives: NumFrames and those a file cut inside its frames lacks.
HRESULT CJdPkvdFc::get_FramesInHeader(int32_t* value) {
  int32_t present = 0;
  get_NumFrames(&present);
  const int64_t cut = m_reader && !m_media ? m_reader->GetFramesCut() : 0;
  *value = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, present + cut));
  return S_OK;
}

HRESULT CJdPkvdFc::get_NumBlocks(int16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetNumBlocks();
  return S_OK;
}

HRESULT CJdPkvdFc::get_CurrentSegment(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_currentSegment;
  return S_OK;
}

HRESULT CJdPkvdFc::put_CurrentSegment(int32_t value) {
  RequireOpen(__LINE__);
  if (!SelectSegment(value)) return S_OK;
  // The previous scene's converter went with its objects: the new scene gets its own.
  m_currentSegment = value;
  CreateConverterForSource();
  return S_OK;
}

HRESULT CJdPkvdFc::get_CurrentBlock(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(m_currentBlock);
  return S_OK;
}

HRESULT CJdPkvdFc::put_CurrentBlock(int16_t value) {
  RequireOpen(__LINE__);
  ulvo::DebugOutput("CJdPkvdFc::put_CurrentBlock\n");
  const Range<short> blocks = CurrentPlay()->GetBlockRange();
  m_currentBlock = Clamp(value, blocks.first, blocks.last);
  return put_CurrentFrame(0);
}

HRESULT CJdPkvdFc::get_CurrentFrame(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_currentFrame;
  return S_OK;
}

HRESULT CJdPkvdFc::put_CurrentFrame(int32_t value) {
  RequireOpen(__LINE__);
  const BasePlay* play = CurrentPlay();
  int16_t block = -1;
  if (play->IsBlockRecording()) {
    m_currentBlock = 0;
  } else if (play->IsMultiBlock()) {
    block = static_cast<int16_t>(m_currentBlock);
  }
  const Range<long> range = play->GetPlayRange(block);
  m_currentFrame = Clamp(value, range.first, range.last);
  LoadCurrentFrame();
  return S_OK;
}

HRESULT CJdPkvdFc::SetCurrentFrame(int32_t nBlk, int32_t nFrm) {
  RequireOpen(__LINE__);
  ulvo::DebugOutput("CJdPkvdFc::SetCurrentFrame\n");
  m_currentBlock = nBlk;
  m_currentFrame = nFrm;
  LoadCurrentFrame();
  return S_OK;
}

HRESULT CJdPkvdFc::get_LiveRotate(int16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetLiveRotate();
  return S_OK;
}

HRESULT CJdPkvdFc::get_LiveFlip(int16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetLiveFlip();
  return S_OK;
}

}  // namespace jd_pkvd_fc
