#pragma once
// The server's parameter dialogs as the server object sees them. The server core draws
// nothing: the dialog library (jd_pkvd_fc/dialogs, Qt widgets) implements ServerDialogs and
// the server library installs it when it loads. A dialog reaches back into the server object
// only through DialogOwner, so the dialogs build and test without a recording.
//
// Every dialog is modal and runs on the caller's thread, in the caller's event loop. A failure
// that is not a preview's own (the preview answers false for a failed development) closes the
// dialog and leaves the Show call as the exception it was.

#include <cstdint>
#include <span>
#include <vector>

namespace jd_pkvd_fc {

class CDefect;

// Dialog results.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// What the dialogs ask of the server object that opened them.
class DialogOwner {
 public:
  // The conversion class: 4, 7 and 8 (the graphics card) preview while a thumb moves.
  virtual int16_t DialogConversionClass() const = 0;
  // Each develops the current frame after its setter and announces it with Converted; false
  // when the recording or the converter failed on the way.
  virtual bool Preview() = 0;
  virtual bool PreviewGain(int level, int contrast) = 0;
  virtual bool PreviewHueChroma(int hue, float chroma) = 0;
  virtual bool PreviewCustomLut(int upper, int lower, int gamma) = 0;
  // The converter's own fixed-pattern black offset value (the property FPNBlackOffset is the
  // base level minus it).
  virtual void SetFpnBlackOffsetValue(uint16_t value) = 0;

 protected:
  ~DialogOwner() = default;
};

// The gain dialog: the current frame's luminance plane (width x height values, row after row;
// fewer values than that count only the rows they fill) with its value range, the output-high
// point of the converter's tone curve, and the level and contrast (in: the converter's; out,
// after OK: the dialog's).
struct GainDialogData {
  int width = 0;
  int height = 0;
  std::span<const uint16_t> luma;
  int lo = 16;
  int hi = 255;
  int outHigh = 940;
  int level = 0;
  int contrast = 100;
};

// The chroma dialog: enable is false for a monochrome recording; hue and chroma are the
// converter's (in) and the last previewed (out, after OK).
struct ChromaDialogData {
  bool enable = true;
  int hue = 0;
  float chroma = 1.0f;
};

// The custom tone-curve dialog: the converter's (upper, lower, gamma in hundredths) and the
// development depth in bits (12, else 10); after OK the dialog's triple as the converter takes
// it.
struct CustomLutDialogData {
  int upper = 4095;
  int lower = 0;
  int gamma = 100;
  int depth = 10;
};

// The black-level dialog: the base level (16, or 64 for 12-bit recordings), the converter's
// FPN black offset value, and the fixed-pattern frame (width x height values).
struct FpnOffsetDialogData {
  int base = 16;
  uint16_t value = 0;
  int width = 0;
  int height = 0;
  std::vector<uint16_t> frame;
};

class ServerDialogs {
 public:
  virtual ~ServerDialogs() = default;
  // Whether dialogs can be shown on the calling thread (a user interface exists and this is
  // its thread).
  virtual bool CanShow() const = 0;
  // Each shows its dialog and returns kDialogOk or kDialogCancel.
  virtual int Gain(DialogOwner& owner, GainDialogData& data) = 0;
  virtual int Chroma(DialogOwner& owner, ChromaDialogData& data) = 0;
  virtual int Gamma() = 0;
  virtual int Filter() = 0;
  virtual int CustomLut(DialogOwner& owner, CustomLutDialogData& data) = 0;
  // Edits `defect` (the caller's copy) in place; the caller keeps it only on OK.
  virtual int DefectFilter(CDefect& defect) = 0;
  virtual int FpnOffset(DialogOwner& owner, FpnOffsetDialogData& data) = 0;
  // The notice that the development library lacks tone-curve selection.
  virtual void LutSelNotice() = 0;
};

// The dialogs the server objects of this library show (null: none; the dialog members then
// refuse). Install before objects use them; the object must outlive its installation.
void InstallServerDialogs(ServerDialogs* dialogs);
ServerDialogs* InstalledServerDialogs();

}  // namespace jd_pkvd_fc
