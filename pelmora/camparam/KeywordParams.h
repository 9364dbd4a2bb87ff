#pragma once
// Camera settings whose value texts are keywords: each class reads the camera's text into
// fields and writes it back in the same form. Keywords compare byte for byte (case-sensitive).
// No parse reports a malformed text: it keeps defaults or the previous fields, as each class
// says, and the caller decides.
//
//   CAESettingParam   automatic exposure (R_AUTOEXP 2052): "ON|OFF area [level [value]]"
//   ImageTriggerParam image trigger (R_IMAGETRIG 2063): "mode level"; WKImgTrgParam the WK-1's
//   CItCustomParam    custom image trigger of the WK-1 (R_ITCUSTOM 2086, P_ITCUSTOM 3086)
//   CESTParam         external synchronisation (R_ESTMODE 2036, P_ESTMODE 3036)
//   CTrigIFParam      trigger interface (G_TRIGIFEX 1105)
//   CDIOParam         digital input/output polarities (G_DIO 1091)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class CAESettingParam {
 public:
  CAESettingParam() = default;
  explicit CAESettingParam(std::string_view text) { Parse(text); }
  virtual ~CAESettingParam() = default;

  // Resets, then (trimmed, split at blanks, empty fields dropped) takes on/off and the area
  // from two fields, the level from a third and the value from a fourth. Fewer than two
  // fields keep the defaults; only "ON" switches on.
  void Parse(std::string_view text);
  // "%s %s", "%s %s %s" (a level) or "%s %s %s %ld" (a value other than -1).
  std::string Format() const;
  // The same under the name the setting dialogs use.
  std::string GetTextForm() const { return Format(); }
  void Reset();

  // Area codes 0..6: FULL, CENTER, UPPER, LOWER, LEFT, RIGHT, CUSTOM; level codes 0..2: LOW,
  // NORMAL, HIGH; -1 for any other text. A code outside the table stores the empty text.
  int GetArea() const;
  void SetArea(int code);
  int GetLevel() const;
  void SetLevel(int code);
  // Stores the text trimmed at both ends.
  void SetAreaText(std::string_view text);
  // Appends the six area keywords (not CUSTOM); true.
  static bool GetAreaChoices(std::vector<std::string>& list);

  // The setting as its combo shows it: empty without an area, "OFF" when off, else the level.
  std::string GetDisplayText() const;
  // Takes a shown text back: nothing without an area, "OFF" switches off, any other text
  // switches on with that text as the level.
  void SetFromText(const std::string& text);
  // The cycle value from its edit text (atol).
  void SetCycleFromText(const std::string& text);

  int32_t on = 0;
  std::string area;
  std::string level;
  int32_t value = -1;  // -1: absent
};

class ImageTriggerParam {
 public:
  ImageTriggerParam() = default;
  explicit ImageTriggerParam(std::string_view text) { Parse(text); }
  virtual ~ImageTriggerParam() = default;

  // Resets, then takes mode and level from the first two blank-separated fields (fewer keep
  // the reset values).
  void Parse(std::string_view text);
  // "%s %s": an empty level leaves a trailing blank.
  virtual std::string Format() const;
  void Reset();
  // Level codes 0..2: LOW, MID, HIGH; -1 otherwise. Other codes store the empty text.
  int GetLevel() const;
  void SetLevel(int code);
  // Appends OFF, LOW, MID, HIGH; true.
  virtual bool GetLevelChoices(std::vector<std::string>& list) const;

  std::string mode = "OFF";
  std::string level;
};

class WKImgTrgParam : public ImageTriggerParam {
 public:
  WKImgTrgParam() = default;
  explicit WKImgTrgParam(std::string_view text) : ImageTriggerParam(text) {}

  std::string Format() const override;
  // Appends LOW, MID, HIGH, CUSTOM; true.
  bool GetLevelChoices(std::vector<std::string>& list) const override;
  // Appends OFF, ON, HW; true.
  static bool GetModeChoices(std::vector<std::string>& list);
};

class CItCustomParam {
 public:
  CItCustomParam() = default;
  virtual ~CItCustomParam() = default;

  // Reads a word, then two numbers (each kept to its low 16 bits), storing each as it is read;
  // true only when all three were read.
  bool Parse(std::string_view text);
  // "%s %d %d".
  std::string Format() const;

  std::string type = "RATE";  // RATE, DIST or ABS
  int16_t over = 0;
  int16_t under = 0;
};

// The three-keyword settings. Parse splits strictly at single blanks: exactly three fields
// are stored unchanged, any other count leaves the object as it was. Format writes "%s %s %s"
// only when every field holds a keyword of its column, else the empty text.
class CESTParam {
 public:
  CESTParam() = default;
  explicit CESTParam(std::string_view text) { Parse(text); }
  virtual ~CESTParam() = default;
  void Parse(std::string_view text);
  bool IsValid() const;
  std::string Format() const;

  std::string mode;       // ON, OFF, EST1, EST2
  std::string polarity1;  // POSI, NEGA
  std::string polarity2;  // POSI, NEGA
};

class CTrigIFParam {
 public:
  CTrigIFParam() = default;
  explicit CTrigIFParam(std::string_view text) { Parse(text); }
  virtual ~CTrigIFParam() = default;
  void Parse(std::string_view text);
  bool IsValid() const;
  std::string Format() const;

  std::string input;      // TRIG1, TRIG2, ANY, BOTH
  std::string polarity1;  // POSI, NEGA
  std::string polarity2;  // POSI, NEGA
};

class CDIOParam {
 public:
  CDIOParam() = default;
  explicit CDIOParam(std::string_view text) { Parse(text); }
  virtual ~CDIOParam() = default;
  void Parse(std::string_view text);
  bool IsValid() const;
  std::string Format() const;

  std::string polarity1;  // POSI, NEGA
  std::string polarity2;
  std::string polarity3;
};

}  // namespace pelmora
