#pragma once
// The "Auto Sequence" tab: the repetitions and the all-ranges switch of the automatic record
// and download loop, whether it starts with the program, and the set-up button that stores the
// connected cameras and their download ranges at once (after the folder and disk checks).

#include <cstdint>

#include "pelmora/options/OptionSheets.h"

namespace pelmora {

class CAutoSeqSettingPage : public COptionPage {
  Q_OBJECT
 public:
  static constexpr std::int64_t kCountMin = 1;
  static constexpr std::int64_t kCountMax = 4294967295LL;

  explicit CAutoSeqSettingPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void TakeValues();
  void OnUpDown(int delta);
  void OnAutoStart();
  // The set-up button; true when the cameras were stored.
  bool OnSetup();

  int autoStart = 0;
  std::int64_t count = 1;
  int allRanges = 0;
  // Written by a successful set-up (the owner's settings change at once).
  bool setupDone = false;
};

}  // namespace pelmora
