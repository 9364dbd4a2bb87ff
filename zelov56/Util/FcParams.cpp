#include "zelov56/Util/FcParams.h"

#include "ulvolib/Utility/IniFile.h"

namespace zelov56 {

void CFcParams::LoadIni(const std::string& folder) {
  const ulvo::RIniFile ini(folder + "FcParams.ini");
  auto flag = [&](const char* section, const char* key) -> uint8_t {
    return ini.GetInt(section, key, 0) != 0 ? 1 : 0;
  };
  angle = ini.GetInt("FcParam", "Angl", 0);
  FcType = ini.GetInt("FcParam", "FC_Type", 2);
  FcFileType = ini.GetInt("FcParam", "OF_Type", 0);
  FcResizeType = ini.GetInt("FcParam", "RS_Type", 0);
  FcPRate = static_cast<uint32_t>(ini.GetInt("FcParam", "PT_Rate", 0));
  FcAviFcc = static_cast<uint32_t>(ini.GetInt("AviParam", "FCC", 541215044));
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
  auto width = [&](const char* key, int32_t& field) {
    const int w = ini.GetInt("SpiImg", key, field);
    if (w > 1) field = w;
  };
  FcSiImgWS = 78;
  FcSiImgWM = 118;
  FcSiImgWL = 176;
  width("SPI_IMG_S_WIDTH", FcSiImgWS);
  width("SPI_IMG_M_WIDTH", FcSiImgWM);
  width("SPI_IMG_L_WIDTH", FcSiImgWL);
}

}  // namespace zelov56
