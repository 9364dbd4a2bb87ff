#pragma once
// The DA-8 functions that exclude one another (EST, trigger reset, burst recording, variable
// frame rate, frame straddling, A-EST, legacy exposure timing, sync signal, IRIG, auto
// exposure, image trigger, DRES, time stamp): QV8ExParam holds the fourteen settings as texts,
// QV8ExCtrl derives the settings that take effect from a requested set by a fixed list of
// interlock rules and records which rule changed each setting, so the user can be told why.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

class CDevCtlDoc;

class QV8ExParam {
 public:
  QV8ExParam() = default;
  QV8ExParam(const QV8ExParam&) = default;
  QV8ExParam& operator=(const QV8ExParam&) = default;
  virtual ~QV8ExParam() = default;

  // Reads all fourteen from the camera document; true (false for a null document).
  bool ReadFrom(CDevCtlDoc* doc);

  bool IsEstActive() const { return estMode == "ON" || estMode == "EST1" || estMode == "EST2"; }
  bool IsTrigSyncOn() const { return trigSync == "ON"; }
  bool IsTrecSwitchOn() const { return trecSwitch == "ON"; }
  bool IsWFrameOn() const { return wFrame == "ON"; }
  bool IsAutoExpOn() const { return autoExp == "ON"; }
  bool IsEstSyncClk() const { return estSync == "CLK"; }
  bool IsExpModeLegacy1() const { return expMode == "LEGACY1"; }
  bool IsExpModeLegacy2() const { return expMode == "LEGACY2"; }
  bool IsSyncModeInt() const { return syncMode == "INT"; }
  bool IsBurstRecMethod() const { return recMethod.find("BURST") != std::string::npos; }

  std::string GetEstMode() const { return estMode; }
  std::string GetTrigSync() const { return trigSync; }
  std::string GetRecMethod() const { return recMethod; }
  std::string GetTrecSwitch() const { return trecSwitch; }
  std::string GetWFrame() const { return wFrame; }
  std::string GetEstSync() const { return estSync; }
  std::string GetExpMode() const { return expMode; }
  std::string GetSyncMode() const { return syncMode; }
  std::string GetIrigSync() const { return irigSync; }
  std::string GetAutoExp() const { return autoExp; }
  std::string GetImageTrig() const { return imageTrig; }
  std::string GetDres() const { return dres; }
  std::string GetExpPhase() const { return expPhase; }
  std::string GetTimeStamp() const { return timeStamp; }

  std::string estMode;     // R_ESTMODE, first field
  std::string trigSync;    // R_TRIGSYNC (DA-8 only)
  std::string recMethod;   // R_RECMETHOD
  std::string trecSwitch;  // R_TRECSW
  std::string wFrame;      // R_WFRAME
  std::string estSync;     // R_ESTSYNC
  std::string expMode;     // R_EXPMODE
  std::string syncMode;    // G_SYNCMODE
  std::string irigSync;    // G_IRIGSYNC
  std::string autoExp;     // R_AUTOEXP as ON/OFF
  std::string imageTrig;   // R_IMAGETRIG, first field
  std::string dres;        // R_DRES
  std::string expPhase;    // R_EXPPHS
  std::string timeStamp;   // R_TMSENB
};

class QV8ExCtrl {
 public:
  static constexpr int kReasonCount = 15;
  // Reason positions.
  enum Index {
    kEstMode = 0, kTrigSync, kRecMethod, kTrecSwitch, kWFrame, kEstSync, kExpModeLegacy2,
    kExpModeLegacy1, kSyncMode, kIrigSync, kAutoExp, kImageTrig, kDres, kExpPhase, kTimeStamp
  };

  // Reads the requested set from the document; the caller may overwrite members of it.
  explicit QV8ExCtrl(CDevCtlDoc* doc);
  virtual ~QV8ExCtrl() = default;

  // Computes the effective set and the reasons; true.
  bool Check();
  // "The setting of <name> is invalid because of <cause>" (plus the DIZoziru note for the
  // exposure-timing positions) and a line end, for codes 1 to 12; empty otherwise.
  std::string GetReasonText(int index, int code) const;
  // Appends the texts of the reported positions (1, 3, 4, 6, 7, 14) that changed; returns the
  // size of the list afterwards.
  int GetReasonTexts(std::vector<std::string>& out) const;
  int GetReason(int index) const { return index >= 0 && index < kReasonCount ? reasons[index] : 0; }

  QV8ExParam requested;
  QV8ExParam effective;
  std::array<int32_t, kReasonCount> reasons{};

 private:
  void SetTrigSync(const std::string& text, int code);
  void SetTrecSwitch(const std::string& text, int code);
  void SetWFrame(const std::string& text, int code);
  void SetEstSync(const std::string& text, int code);
  void SetExpMode(const std::string& text, int code);
  void SetSyncMode(const std::string& text, int code);
  void SetIrigSync(const std::string& text, int code);
  void SetAutoExp(const std::string& text, int code);
  void SetImageTrig(const std::string& text, int code);
  void SetDres(const std::string& text, int code);
  void SetExpPhase(const std::string& text, int code);
  void SetTimeStamp(const std::string& text, int code);
};

// A control's place in a control bar's layout table is CGuiParam of pelmora/shell/AppSettings.h,
// the one record the layout tables are built of.

}  // namespace pelmora
