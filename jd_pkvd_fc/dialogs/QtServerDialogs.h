#pragma once
// The server's dialogs as Qt dialogs: the ServerDialogs the server library installs. A dialog
// is shown only on the thread of the application's user interface, in its event loop.

#include "jd_pkvd_fc/com/ServerDialogs.h"

namespace jd_pkvd_fc {

class QtServerDialogs final : public ServerDialogs {
 public:
  bool CanShow() const override;
  int Gain(DialogOwner& owner, GainDialogData& data) override;
  int Chroma(DialogOwner& owner, ChromaDialogData& data) override;
  int Gamma() override;
  int Filter() override;
  int CustomLut(DialogOwner& owner, CustomLutDialogData& data) override;
  int DefectFilter(CDefect& defect) override;
  int FpnOffset(DialogOwner& owner, FpnOffsetDialogData& data) override;
  void LutSelNotice() override;
};

// The one instance the server library installs.
QtServerDialogs& QtDialogs();

}  // namespace jd_pkvd_fc
