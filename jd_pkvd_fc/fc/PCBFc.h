#pragma once
// The conversion-board back end (conversion class 3): the board takes the recorded frame as
// stored and develops it into a 24-bit bitmap; the processor decompresses and corrects the
// frame only for the white-balance measurements, and turns or stretches the finished bitmap.
// The board is reached through Brelic (BrelicDll), whose functions sit in the slots the Develix
// converters use, so the setters are those of the Develix back end.
//
// JdPCBFc develops JD recordings of the board's device types; F2PCBFc starts the board library
// and then refuses every F2 recording (213), so F2 recordings are never converted on the board.

#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/BrelicDll.h"
#include "jd_pkvd_fc/fc/F2Fc.h"
#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"

namespace jd_pkvd_fc {

class JdPCBFc : public SDCFc<JdFc, BrelicDll> {
 public:
  // Loads Develix (for its colour-space function) and Brelic; BaseFcException 210 "Brelic
  // Load error!" when Brelic cannot be loaded.
  explicit JdPCBFc(const FcSections& sections);

  // The board's device type and colour format of a recording; false when the board does not
  // serve it.
  static bool DeviceCode(const std::string& deviceType, int& code, int& colorFormat);

  // Throws ulvoExceptionEx 211 "pcb_init error!" without a usable board, BaseFcException 213
  // for a device type the board does not serve, 218 when the T4/T5 environment check fails,
  // ulvoExceptionEx 212 "pcb_open error!" when no board handle opens.
  void init() override;
  // Throws BaseFcException 218 "pcb_set_alignment() I/F error" when the board refuses it.
  void SetAlignment(int value) override;
  void SetImage(std::span<const uint8_t> frame) override;
  // Throws BaseFcException 218 when the board refuses the development.
  void conv(uint8_t* bits) override;
  // The flag sent to the board: on only when asked for and the filter carries the two
  // correction tables (kinds 3 and 6) and the board gave their size. The processor-side
  // correction of SetImage follows it.
  bool IsFpnEnabled() override { return fpnEnabled; }
  void SetFpnEnabled(bool on) override;

  // The board library of the T4 and T5 cameras must offer the second correction table or the
  // alignment, and KTRB.so its revision query; 218 with the reason otherwise.
  void CheckEnvironment();

 protected:
  // Starts the board library; 211 on failure.
  void StartBoard();
  // A correction table of the filter (sensor area) laid into the board's table (the board's
  // largest frame, the frame in its middle); `pad` where the correction data has no value.
  std::vector<int16_t> BoardTable(const int16_t* table, int16_t pad) const;

  int boardWidth_ = 0;   // the board's largest frame for the device type
  int boardHeight_ = 0;
};

class F2PCBFc : public SDCFc<F2Fc, BrelicDll> {
 public:
  explicit F2PCBFc(const FcSections& sections);
  // Always throws: 213 once the board library is started, 211 when it cannot be.
  void init() override;
};

}  // namespace jd_pkvd_fc
