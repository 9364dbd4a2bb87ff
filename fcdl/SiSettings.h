#pragma once
// What the frame superimposition reads of a node's conversion settings: the control fills one
// from its conversion parameter set when a conversion opens. Field names are the control's
// property names; the initial values are those of a new parameter set.

#include <cstdint>
#include <string>

namespace fcdl {

struct SiSettings {
  // The output name given with the save request (folder and extension are dropped for the
  // nickname item).
  std::string outputName = "noname";
  // Output type: 1, 3 and 10 are the grey outputs, 6, 7 and 8 the raw ones.
  int32_t FcFileType = 0;
  // 0 none, 1 frame, 2 all, 3 the items chosen by the ten switches below.
  uint32_t FcSiType = 0;
  // The frame item: 1 time from the trigger, 2 time of day, 3 milliseconds from the trigger,
  // any other value the frame number.
  uint32_t FcSiFrmType = 0;
  uint32_t FcSiFontSize = 0;  // size class 0..3
  uint8_t FcSiComment = 0;
  int32_t FcSiCommentPos = 4;  // 1..4
  uint8_t FcSiID = 0;
  uint8_t FcSiScene = 0;
  uint8_t FcSiTrg = 0;
  uint8_t FcSiTrgTim = 0;
  uint8_t FcSiFrame = 0;
  uint8_t FcSiName = 0;
  uint8_t FcSiCID = 0;
  uint8_t FcSiRRate = 0;
  uint8_t FcSiShut = 0;
  uint8_t FcSiDevType = 0;
  // The corner picture.
  uint8_t FcSiImgSw = 0;
  std::string FcSiImgFname;
  uint32_t FcSiImgSize = 0;  // 0, 1, 2: the widths below; other: the picture's own width
  int32_t FcSiImgWS = 78;
  int32_t FcSiImgWM = 118;
  int32_t FcSiImgWL = 176;
  int32_t FcSiImgPos = 4;  // corner 1..4
  int32_t FcSiImgOff = 4;  // margin in pixels
  uint32_t FcConvPps = 0;  // output frames per second, 0 as recorded
  // The further drawing switch of the parameter set (no property sets it).
  int32_t drawAlways = 0;
};

}  // namespace fcdl
