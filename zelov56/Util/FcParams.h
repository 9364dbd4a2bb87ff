#pragma once
// The conversion settings of a download with conversion and of frame access: the control keeps
// one record for its properties and hands a copy to the node when such a job begins.

#include <cstdint>
#include <string>

#include "zelov56/ServerConfig.h"

namespace zelov56 {

class CFcParams {
 public:
  virtual ~CFcParams() = default;

  std::string savePath = "nopath";
  std::string saveName = "noname";
  std::string nickname = "nickname";
  int32_t angle = 0;
  int32_t further = 1;
  int32_t FcType = 4;
  int32_t FcFileType = 0;
  int32_t FcResizeType = 0;
  uint32_t FcPRate = 0;
  uint32_t FcAviFcc = 541215044;  // "DIB "
  int32_t FcAviQuality = 7500;
  int32_t FcAviKeyFrm = 15;
  int32_t FcAviBPS = 0;
  int32_t FcAviState = 0;
  uint32_t FcAviSoftMjpg = 0;
  int32_t FcAviFpsScale = 1;
  int32_t FcAviFpsRate = 30;
  uint32_t FcAviVer = 2;
  std::string FcAviCompState;
  uint8_t FcCutSw = 0;
  int32_t FcCutX = 0;
  int32_t FcCutY = 0;
  int32_t FcCutW = 640;
  int32_t FcCutH = 480;
  uint32_t FcSiType = 0;
  uint32_t FcSiFrmType = 0;
  uint32_t FcSiFontSize = 0;
  uint8_t FcSiComment = 0;
  int32_t FcSiCommentPos = 4;
  uint8_t FcSiID = 0, FcSiScene = 0, FcSiTrg = 0, FcSiTrgTim = 0, FcSiFrame = 0, FcSiName = 0,
          FcSiCID = 0, FcSiRRate = 0, FcSiShut = 0, FcSiDevType = 0, FcSiEvMark = 0,
          FcSiT0Mark = 0, FcSiIrigLockEV2 = 0;
  uint32_t FcSiRelTimType = 0;
  uint8_t FcSiImgSw = 0;
  std::string FcSiImgFname;
  uint32_t FcSiImgSize = 0;
  int32_t FcSiImgWS = 78;
  int32_t FcSiImgWM = 118;
  int32_t FcSiImgWL = 176;
  int32_t FcSiImgPos = 4;
  int32_t FcSiImgOff = 4;
  uint32_t FcConvPps = 0;
  uint8_t FcTxtOut = 1;

  // Fills the record from "FcParams.ini" in the server's folder (the one ServerFolder found
  // last; the working folder's file when none was found). Missing keys and a missing file give
  // the defaults; the picture size, position and widths keep their range rules; the output
  // folder and name, compressor state, ConvPps and TxtOut are not read.
  void LoadIni();
  void LoadDefaults() { LoadIni(); }  // the same read, under the conversion layer's name
  // The output file: folder, "//" when the folder does not end with '/', name.
  std::string OutputPath() const;
  // Bits per pixel of the output type (FcFileType).
  int BitsPerPixel() const;
};

// The folder of the library registered for the server's class (InprocServer32 cut after its last
// '/'), with its '/'; an empty text when the class is not registered. Kept as the process-wide
// server folder that LoadIni reads.
std::string ServerFolder(const ServerConfig& config = ServerConfig::V6());
inline std::string GetServerFolder(const ServerConfig& config = ServerConfig::V6()) { return ServerFolder(config); }
// The folder ServerFolder found last.
std::string KeptServerFolder();

// The name of a video compressor for the conversion-parameter text: "DIB " and "MJPG" give
// strings 101 and 102 of the server's table; any other FourCC the description of the installed
// compressor of that handler (at most 128 characters), or string 101 when it gives none.
// Returns 1, or 0 with an empty text when no such compressor is installed.
int CodecName(uint32_t fourcc, std::string& text, const ServerConfig& config = ServerConfig::V6());

}  // namespace zelov56
