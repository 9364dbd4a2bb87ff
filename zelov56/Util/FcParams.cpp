#include "zelov56/Util/FcParams.h"

#include <mutex>

#include "platform/com/activation.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/Utility/IniFile.h"
#include "zelov56/Util/ServerStrings.h"

namespace zelov56 {

namespace {

std::mutex gFolderLock;
std::string gServerFolder;

constexpr uint32_t Fcc(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}
constexpr size_t kMaxCodecText = 128;  // characters

// The first `count` characters of a UTF-8 text; a character is never cut.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t n = 0; n < count && at < text.size(); ++n)
    for (++at; at < text.size() && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80; ++at) {
    }
  return text.substr(0, at);
}

}  // namespace

std::string ServerFolder(const ServerConfig& config) {
  std::string path, folder;
  if (platform::com::serverPathOf(config.classId, &path) == platform::com::S_OK) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) folder = path.substr(0, slash + 1);
  }
  std::lock_guard guard(gFolderLock);
  gServerFolder = folder;
  return folder;
}

std::string KeptServerFolder() {
  std::lock_guard guard(gFolderLock);
  return gServerFolder;
}

void CFcParams::LoadIni() {
  const ulvo::RIniFile ini(KeptServerFolder() + "FcParams.ini");
  auto flag = [&](const char* section, const char* key) -> uint8_t {
    return ini.GetInt(section, key, 0) != 0 ? 1 : 0;
  };
  angle = ini.GetInt("FcParam", "Angl", 0);
  FcType = ini.GetInt("FcParam", "FC_Type", 2);
  FcFileType = ini.GetInt("FcParam", "OF_Type", 0);
  FcResizeType = ini.GetInt("FcParam", "RS_Type", 0);
  FcPRate = static_cast<uint32_t>(ini.GetInt("FcParam", "PT_Rate", 0));
  FcAviFcc = static_cast<uint32_t>(ini.GetInt("AviParam", "FCC", static_cast<int>(Fcc("DIB "))));
  FcAviQuality = ini.GetInt("AviParam", "Quality", 7500);
  FcAviKeyFrm = ini.GetInt("AviParam", "KeyFrame", 15);
  FcAviBPS = ini.GetInt("AviParam", "BPS", 0);
  FcAviState = ini.GetInt("AviParam", "State", 0);
  FcAviSoftMjpg = flag("AviParam", "SoftMJpg");
  FcAviFpsScale = ini.GetInt("AviParam", "FpsScale", 1);
  FcAviFpsRate = ini.GetInt("AviParam", "FpsRate", 30);
  FcAviVer = static_cast<uint32_t>(ini.GetInt("AviParam", "Version", 2));
  FcCutSw = flag("CutParam", "SW");
  FcCutX = ini.GetInt("CutParam", "OffsetX", 0);
  FcCutY = ini.GetInt("CutParam", "OffsetXY", 0);
  FcCutW = ini.GetInt("CutParam", "Width", 640);
  FcCutH = ini.GetInt("CutParam", "Hight", 480);
  FcSiType = static_cast<uint32_t>(ini.GetInt("SpiParam", "Type", 1));
  FcSiFrmType = static_cast<uint32_t>(ini.GetInt("SpiParam", "FrmType", 0));
  FcSiFontSize = static_cast<uint32_t>(ini.GetInt("SpiParam", "FontSize", 2));
  FcSiCommentPos = ini.GetInt("SpiParam", "PosComment", 1);
  FcSiRelTimType = static_cast<uint32_t>(ini.GetInt("SpiParam", "ReltimType", 0));
  FcSiComment = flag("SpiParam", "SW_Comment");
  FcSiID = flag("SpiParam", "SW_ID");
  FcSiScene = flag("SpiParam", "SW_Scene");
  FcSiTrg = flag("SpiParam", "SW_Trg");
  FcSiTrgTim = flag("SpiParam", "SW_TrgTim");
  FcSiFrame = flag("SpiParam", "SW_Frame");
  FcSiName = flag("SpiParam", "SW_Name");
  FcSiCID = flag("SpiParam", "SW_CID");
  FcSiRRate = flag("SpiParam", "SW_RRate");
  FcSiShut = flag("SpiParam", "SW_Shut");
  FcSiDevType = flag("SpiParam", "SW_DevType");
  FcSiEvMark = flag("SpiParam", "SW_EvMark");
  FcSiT0Mark = flag("SpiParam", "SW_T0Mark");
  FcSiIrigLockEV2 = flag("SpiParam", "SW_IrigLockEv2");
  FcSiImgFname = ini.GetString("SpiImg", "SPI_IMG_FILENAME", "");
  FcSiImgSw = flag("SpiImg", "SPI_IMG_SET");
  const int size = ini.GetInt("SpiImg", "SPI_IMG_SIZE", 0);
  FcSiImgSize = static_cast<uint32_t>(size < 0 || size > 3 ? 0 : size);
  const int position = ini.GetInt("SpiImg", "SPI_IMG_POSITION", 4);
  FcSiImgPos = position < 1 || position > 4 ? 4 : position;
  FcSiImgOff = ini.GetInt("SpiImg", "SPI_IMG_CORNOR_PT", 4);
  // A width is taken only when above 1; otherwise the field keeps what it holds.
  auto width = [&](const char* key, int32_t& field, int fallback) {
    const int w = ini.GetInt("SpiImg", key, fallback);
    if (w > 1) field = w;
  };
  width("SPI_IMG_S_WIDTH", FcSiImgWS, 78);
  width("SPI_IMG_M_WIDTH", FcSiImgWM, 118);
  width("SPI_IMG_L_WIDTH", FcSiImgWL, 176);
}

std::string CFcParams::OutputPath() const {
  const bool slash = !savePath.empty() && savePath.back() == '/';
  return savePath + (slash ? "" : "//") + saveName;
}

int CFcParams::BitsPerPixel() const {
  switch (FcFileType) {
    case 1: case 3: case 10: return 8;
    case 6: case 7: return 16;
    case 8: return 48;
    default: return 24;
  }
}

int CodecName(uint32_t fourcc, std::string& text, const ServerConfig& config) {
  auto table = [&](int id) {
    return config.loadString ? config.loadString(id, CurrentLanguage()) : std::string();
  };
  if (fourcc == Fcc("DIB ")) {
    text = table(101);
    return 1;
  }
  if (fourcc == Fcc("MJPG")) {
    text = table(102);
    return 1;
  }
  namespace vfw = platform::vfw;
  vfw::HIC codec = vfw::ICOpen(Fcc("vidc"), fourcc, vfw::ICMODE_QUERY);
  if (codec == nullptr) {
    text.clear();
    return 0;
  }
  vfw::ICINFO info;
  if (vfw::ICGetInfo(codec, &info, sizeof info) > 0 && !info.szDescription.empty())
    text = FirstCharacters(info.szDescription, kMaxCodecText);
  else
    text = table(101);
  vfw::ICClose(codec);
  return 1;
}

}  // namespace zelov56
