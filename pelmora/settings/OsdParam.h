#pragma once
// On-screen display settings of the QV-series cameras, kept as texts and one code.

#include <string>

namespace pelmora {

class OsdParam {
 public:
  OsdParam() = default;
  virtual ~OsdParam() = default;
  OsdParam(const OsdParam&) = default;
  OsdParam& operator=(const OsdParam&) = default;

  virtual std::string GetSection() const { return section; }
  std::string GetText() const { return GetSection(); }
  virtual void SetSection(const std::string& text) { section = text; }
  // Reads OSD_DISP, OSD_DISP_MODE, OSD_FRAME_COUNT, OSD_CAFM and OSD_REL_TIME from the section
  // and QV_IBOX_DATE_TIME from [ZELO] (taken only when "TRIG" or "CRNT"), each with the current
  // value as default. False for an empty path.
  virtual bool ReadIni(const std::string& path);
  // Writes the same keys; false for an empty path or when a write failed.
  virtual bool WriteIni(const std::string& path) const;

  // "FRAME" 0, "TRIG" 1, "---" -1, anything else -2 (exact comparison).
  static int ParseRelTime(const std::string& text);
  // The text of relTime: 0 "FRAME", 1 "TRIG", -1 "---", otherwise empty.
  std::string FormatRelTime() const;
  // Empties the five texts and sets relTime to -2; the section stays.
  void Clear();

  std::string section = "OPTION";
  std::string display = "ALL";         // OSD_DISP
  std::string displayMode = "ALWAYS";  // OSD_DISP_MODE
  std::string frameCount = "C";        // OSD_FRAME_COUNT
  std::string cafm = "OFF";            // OSD_CAFM
  std::string iboxDateTime = "TRIG";   // QV_IBOX_DATE_TIME, section [ZELO]
  int relTime = 0;                     // OSD_REL_TIME
};

// The application's on-screen display settings; they live in section [ZELO] of the options
// file.
class CCS_QVODSParam : public OsdParam {
 public:
  CCS_QVODSParam() { section = "ZELO"; }
};

}  // namespace pelmora
