// Opening and closing: what kind of file a path names (recorded file, data-magazine file, raw
// camera file), the objects that read it, the converter for its family and conversion class,
// and the members that describe the open file as a whole.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/com/src/ServerVersion.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/fc/GPUBaseFc.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

using namespace platform::com;

namespace {

void LogOpenFailure(const ulvo::ulvoException& e, const char* kind) {
  ulvo::DebugOutput("%s occured. Error = %d (%s), OS Error = %d, File = %s, Line = %d\n", kind, e.code,
                    e.message.c_str(), e.osError, e.file, e.line);
}

}  // namespace

// ---- Open, Open2, Close ----

HRESULT CJdPkvdFc::Open(const std::string& path) {
  try {
    Open2(path, 1);
  } catch (const PKVDException& e) {
    LogOpenFailure(e, "PKVDException");
    throw;
  } catch (const CudaFcException& e) {
    ulvo::DebugOutput(
        "CudaFcException occured. Error = %d (%s), OS Error = %d, , CUDA Error = %d, CUDA Error Msg= %s, File = %s, "
        "Line = %d\n",
        e.code, e.message.c_str(), e.osError, e.runtimeCode, e.runtimeText.c_str(), e.file, e.line);
    throw;
  } catch (const ulvo::ulvoExceptionEx& e) {
    ulvo::DebugOutput(
        "ulvoExceptionEx occured. Error = %d (%s), OS Error = %d, ErrEx = 0x%08x, File = %s, Line = %d\n",
        e.code, e.message.c_str(), e.osError, static_cast<unsigned>(e.extra), e.file, e.line);
    throw;
  } catch (const ulvo::ulvoException& e) {
    LogOpenFailure(e, "ulvoException");
    throw;
  } catch (...) {
    ulvo::DebugOutput("other error\n");
    RaiseServerError(__LINE__, kErrOther, "other error.");
  }
  return S_OK;
}

HRESULT CJdPkvdFc::Open2(const std::string& pszFile, int16_t nMode) {
  if (m_open) Close();
  OpenSource(pszFile, nMode);
  CreateConverterForSource();
  return S_OK;
}

HRESULT CJdPkvdFc::Close() {
  FreeSource();
  m_open = false;
  m_fileType = kNothing;
  return S_OK;
}

void CJdPkvdFc::FreeSource() {
  // The converter reads the section objects: it goes first.
  m_converter.reset();
  m_reader.reset();
  m_media.reset();
  m_raw.reset();
  m_scene = SceneSections{};
  m_frameData = nullptr;
  m_currentImage = {};
}

void CJdPkvdFc::OpenSource(const std::string& path, int16_t mode) {
  const ulvo::OpenMode readerMode = mode == 2 ? kOpenReadWrite : kOpenRead;
  m_fileType = kRecordedFile;
  try {
    m_reader = std::make_unique<JdIPKVD>(path, m_crcCheck != kCrcCheckOff, readerMode,
                                         m_crcCheck == kCrcCheckAllButFrames ? JdIPKVD::FrameCheck::kByCaller
                                                                             : JdIPKVD::FrameCheck::kAtOpen);
    return;
  } catch (const PKVDException& e) {
    // Not a well-formed recorded file: a data-magazine file or a raw camera file may be.
    m_reader.reset();
    if (mode == 2) throw ulvo::ulvoException(e.file, e.line, e.code, e.osError, e.message);
  } catch (const ulvo::ulvoException&) {
    m_reader.reset();
    throw;
  } catch (const std::bad_alloc&) {
    m_reader.reset();
    RaiseServerError(__LINE__, kErrAlloc, "bad alloc.");
  } catch (...) {
    m_reader.reset();
    RaiseServerError(__LINE__, kErrOther, "PKVD Open unknown exception occured.");
  }

  try {
    OpenMediaFile(path);
    return;
  } catch (const ulvo::ulvoException&) {
    // Not a data-magazine file either: the raw attempt follows.
  } catch (const std::bad_alloc&) {
    RaiseServerError(__LINE__, kErrAlloc, "bad alloc.");
  } catch (...) {
    RaiseServerError(__LINE__, kErrOther, "other error.");
  }

  m_media.reset();
  m_scene = SceneSections{};
  m_fileType = kRawFile;
  try {
    m_raw = std::make_unique<veyRowFile>(path);
  } catch (const ulvo::ulvoException&) {
    throw;
  } catch (const std::bad_alloc&) {
    RaiseServerError(__LINE__, kErrAlloc, "PKVD Open bad alloc exception occured.");
  } catch (...) {
    RaiseServerError(__LINE__, kErrOther, "PKVD Open unknown exception occured.");
  }
}

void CJdPkvdFc::OpenMediaFile(const std::string& path) {
  {
    ulvoRfile file(path);
    m_ownHeader = PKVDHeadder{};
    const int64_t size = file.IsValid() ? file.GetFileSize() : -1;
    m_ownHeader.m_Length = size > 0 ? static_cast<uint64_t>(size) : 0;
  }
  m_fileType = kMediaFile;
  m_media = std::make_unique<DataMagazine>(path);
  if (m_media->Open() != 1) {
    m_fileType = kNothing;
    RaiseServerError(__LINE__, kErrFileFormat, "Not support file format.");
  }
  if (m_media->m_nSceneCount < 1) RaiseServerError(__LINE__, kErrFileFormat, "DM-file not entried scene.");
  for (int i = 0; i < m_media->m_nSceneCount; ++i) {
    if (m_media->LoadScene(i) != 0)
      RaiseServerError(__LINE__, kErrFileFormat, "DM-file not found scene index.");
  }
  SelectSegment(0);
  m_currentSegment = 0;
}

// The scene objects of scene `index` of the open data-magazine file; true when they were made
// (the converter must then be made again). Without a data-magazine file only index 0 is known.
bool CJdPkvdFc::SelectSegment(int32_t index) {
  if (!m_media) {
    if (index == 0) return false;
    RaiseServerError(__LINE__, kErrNotInitialized, "DM-file not found scene index.");
  }
  SceneSections scene;
  switch (BuildSceneSections(*m_media, index, scene)) {
    case SceneSectionsResult::kBuilt: break;
    case SceneSectionsResult::kNoScene:
      RaiseServerError(__LINE__, kErrFileFormat, "DM-file not found scene index.");
    case SceneSectionsResult::kNoNoise:
      RaiseServerError(__LINE__, kErrFileFormat, "DM-file not found FPN Data.");
    case SceneSectionsResult::kNotSupported:
      RaiseServerError(__LINE__, kErrDeviceType, "DM-file not support device type.");
  }
  // A converter of the previous scene reads its objects: it goes with them.
  m_converter.reset();
  m_scene = std::move(scene);
  return true;
}

// ---- the converter ----

ConverterSource CJdPkvdFc::SourceForConverter() {
  ConverterSource source;
  if (m_reader) {
    source = ConverterSourceOf(*m_reader);
  } else {
    source.family = m_media ? RecordingFamily::Vi : RecordingFamily::Raw;
    source.gen = CurrentGen();
    source.play = CurrentPlay();
    source.fsz = CurrentFsz();
    source.fpn = CurrentFpn();
  }
  source.inputDepth = &m_inputDepth;
  return source;
}

void CJdPkvdFc::CreateConverterForSource() {
  try {
    m_converter.reset();
    ConverterSource source = SourceForConverter();
    if (source.family == RecordingFamily::V4) m_timeAccuracy = true;
    try {
      m_converter = CreateConverter(source, m_conversionClass);
    } catch (const ulvo::ulvoException&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      throw BaseFcException(kServerSource, __LINE__, kErrOther, errno, "Unknown Exception occured.");
    }
    m_open = true;
    if (BaseFsz* fsz = CurrentFsz())
      m_cuttingRect = {0, 0, fsz->GetDispWidth() - 1, fsz->GetDispHeight() - 1};
  } catch (const BaseFcException& e) {
    Close();
    throw ulvo::ulvoException(e.file, e.line, e.code, e.osError, e.message);
  } catch (const ulvo::ulvoException&) {
    Close();
    throw;
  } catch (const std::bad_alloc&) {
    Close();
    RaiseServerError(__LINE__, kErrAlloc, "FC Initialize bad alloc exception occured.");
  } catch (...) {
    Close();
    RaiseServerError(__LINE__, kErrOther, "FC Initialize unknown exception occured.");
  }

  // Only the first frame may fail softly: the file stays open without a current frame.
  try {
    SelectFirstFrame();
  } catch (const BaseFcException& e) {
    Close();
    throw ulvo::ulvoException(e.file, e.line, e.code, e.osError, e.message);
  } catch (const ulvo::ulvoExceptionEx&) {
    Close();
    throw;
  } catch (const ulvo::ulvoException& e) {
    if (e.code == 3) {
      m_frameData = nullptr;
      return;
    }
    Close();
    throw;
  } catch (const std::bad_alloc&) {
    Close();
    RaiseServerError(__LINE__, kErrAlloc, "FC Initialize bad alloc exception occured.");
  } catch (...) {
    Close();
    RaiseServerError(__LINE__, kErrOther, "FC Initialize unknown exception occured.");
  }
}

// ---- settings given before opening ----

HRESULT CJdPkvdFc::get_ConversionClass(int16_t* value) {
  *value = m_conversionClass;
  return S_OK;
}

HRESULT CJdPkvdFc::put_ConversionClass(int16_t value) {
  const uint16_t cls = static_cast<uint16_t>(value);
  if (cls > 8) RaiseServerError(__LINE__, kErrConversionClass, "Invalid Conversion class set.");
  m_conversionClass = static_cast<int16_t>(cls);
  if (m_converter) m_converter->SetInterpolateType(InterpolateTypeOfClass(cls));
  return S_OK;
}

HRESULT CJdPkvdFc::get_EnableCRCCheck(int32_t* value) {
  *value = m_crcCheck;
  return S_OK;
}

HRESULT CJdPkvdFc::put_EnableCRCCheck(int32_t value) {
  // Any other value than these asks for the whole check, as 1 does.
  m_crcCheck = value == kCrcCheckOff || value == kCrcCheckAllButFrames ? value : kCrcCheckAll;
  return S_OK;
}

HRESULT CJdPkvdFc::get_FrameTime(int16_t* value) {
  *value = m_frameTime;
  return S_OK;
}

HRESULT CJdPkvdFc::put_FrameTime(int16_t value) {
  m_frameTime = value;
  return S_OK;
}

// ---- the open file as a whole ----

HRESULT CJdPkvdFc::get_FileType(int16_t* value) {
  *value = m_fileType;
  return S_OK;
}

HRESULT CJdPkvdFc::get_PKVDVersion(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(CurrentHeader().m_Version);
  return S_OK;
}

HRESULT CJdPkvdFc::get_PKVDLength(std::string* value) {
  RequireOpen(__LINE__);
  *value = std::to_string(static_cast<long long>(CurrentHeader().m_Length));
  return S_OK;
}

HRESULT CJdPkvdFc::get_MediaType(std::string* value) {
  RequireOpen(__LINE__);
  static constexpr const char* kMedia[] = {"NON", "HD", "SCSI", "RAM", "RMD", "CF", "NET", "USB"};
  const int32_t code = CurrentGen() ? CurrentGen()->GetModeCode() : -1;
  *value = code >= 0 && code < 8 ? kMedia[code] : "Unknown";
  return S_OK;
}

HRESULT CJdPkvdFc::get_PkvdStatus(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_reader && !m_reader->IsLayout3200() && m_reader->GetPly0() ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::get_PkvdFileStatus(uint16_t* value) {
  RequireOpen(__LINE__);
  *value = m_reader ? m_reader->GetHeader().m_ReservedWord : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::get_FCVersion(std::string* value) {
  RequireOpen(__LINE__);
  *value = ServerFileVersionText();
  return S_OK;
}

HRESULT CJdPkvdFc::GetSectionData(uint32_t fcc_tag_name, uint8_t* ptr_sect, int32_t sect_len,
                                  int32_t* copied_size, int32_t* ptr_status) {
  *ptr_status = -1;
  if (copied_size) *copied_size = 0;
  if (!m_open || !m_reader) {
    *ptr_status = -2;
    return S_OK;
  }
  if (fcc_tag_name == kTagFRAM) return S_OK;
  if (!ptr_sect) {
    try {
      const size_t entry = m_reader->FindSection(fcc_tag_name);
      if (copied_size) *copied_size = static_cast<int32_t>(m_reader->GetSections()[entry].m_length);
      *ptr_status = 0;
    } catch (const PKVDException&) {
      // No section of that tag: the status stays -1.
    }
    return S_OK;
  }
  try {
    std::vector<uint8_t> data;
    uint32_t version = 0;
    const uint32_t length = m_reader->ReadSection(fcc_tag_name, data, version, false);
    if (length == 0) return S_OK;
    const size_t n = sect_len < 1 ? 0 : std::min<size_t>(static_cast<size_t>(sect_len), length);
    if (n) std::memcpy(ptr_sect, data.data(), n);
    if (copied_size) *copied_size = static_cast<int32_t>(n);
    *ptr_status = 0;
  } catch (...) {
    *ptr_status = -3;
    if (copied_size) *copied_size = 0;
  }
  return S_OK;
}

HRESULT CJdPkvdFc::GetPkvHeadder(uint8_t* ptr_pkh, int32_t pkh_len, int32_t* copied_size,
                                 int32_t* ptr_status) {
  *ptr_status = 0;
  if (copied_size) *copied_size = 0;
  if (!m_open || !m_reader) {
    *ptr_status = -2;
    return S_OK;
  }
  const uint32_t headLength = m_reader->GetHeader().m_HeadLength;
  if (!ptr_pkh) {
    if (copied_size) *copied_size = static_cast<int32_t>(headLength);
    return S_OK;
  }
  const size_t n = pkh_len < 1 ? 0 : std::min<size_t>(static_cast<size_t>(pkh_len), headLength);
  m_reader->SeekFile(0, kFromBegin);
  const size_t got = m_reader->ReadBytes(ptr_pkh, n);
  if (copied_size) *copied_size = static_cast<int32_t>(got);
  return S_OK;
}

}  // namespace jd_pkvd_fc
