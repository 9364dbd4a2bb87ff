#pragma once
// Camera settings of the live and video windows and the WK-1's monitor display modes.
//
//   CLiveSettingParam  preview window of the V3 control (G_PREVIEWPOS 1065):
//                      "x y width height decimation extra"
//   CVideoSettingParam video display (G_VIDEODISP 1079): "x y width height scaleX scaleY"
//   CDispModeParam     display mode (G_DISPMODE 1111): "width height bpp refresh"
//   CDispModeLstParam  one entry of the display-mode list (L_DISPLIST 1616): "index width ..."

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class CLiveSettingParam {
 public:
  CLiveSettingParam() = default;
  // The defaults, then Parse: a short text leaves the remaining fields at their defaults.
  explicit CLiveSettingParam(std::string_view text) { Parse(text); }
  virtual ~CLiveSettingParam() = default;

  // Reads the six numbers left to right, stopping at the first that cannot be read (the
  // later fields keep their values). The number read (0..6), or -1 for an empty text.
  int Parse(std::string_view text);
  std::string Format() const;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t decimation = 2;  // live thinning 1, 2 or 4
  int32_t extra = 2;
};

class CVideoSettingParam {
 public:
  CVideoSettingParam() = default;
  explicit CVideoSettingParam(std::string_view text) { Parse(text); }
  virtual ~CVideoSettingParam() = default;

  // As CLiveSettingParam::Parse.
  int Parse(std::string_view text);
  std::string Format() const;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t scaleX = 2;  // the display commands compare scale quotients by 16384
  int32_t scaleY = 2;
};

class CDispModeParam {
 public:
  CDispModeParam() = default;
  virtual ~CDispModeParam() = default;

  // True when all four numbers were read (the fields read before a failure are kept).
  virtual bool Parse(std::string_view text);
  virtual std::string Format() const;

  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t refreshRate = 0;
};

class CDispModeLstParam : public CDispModeParam {
 public:
  CDispModeLstParam() = default;
  explicit CDispModeLstParam(std::string_view text) { CDispModeLstParam::Parse(text); }

  // True when all five numbers (index first) were read.
  bool Parse(std::string_view text) override;
  std::string Format() const override;

  int32_t index = 0;
};

// Appends the entries of a display-mode list text ("count/entry/entry...", empty fields
// dropped) to `list`; an entry that does not read completely is appended with what was read.
// True when the list then holds as many entries as the text announces; false, list unchanged,
// for a text without fields.
bool ParseDispModeList(std::string_view text, std::vector<CDispModeLstParam>& list);

}  // namespace pelmora
