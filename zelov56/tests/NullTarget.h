#pragma once
// An event target that ignores every event, for nodes built without a control.

#include "zelov56/API/EventTarget.h"

namespace zelov56::testing {

class NullTarget : public IZeloEventTarget {
 public:
  void OnConnected(int32_t) override {}
  void OnDisconnected(int32_t) override {}
  void OnInqAllEnd(int32_t) override {}
  void OnCommandEnd(int32_t, int32_t, int32_t) override {}
  void OnRecStarted() override {}
  void OnRecEnded() override {}
  void OnParameterChanged(int32_t, const std::string&) override {}
  void OnFrameChanged(int32_t, int32_t) override {}
  void OnLiveRedraw(const std::string&, uint8_t*) override {}
  void OnSaveStarted(int64_t) override {}
  void OnSaving(int64_t) override {}
  void OnSaveEnd() override {}
  void OnDrpError(int32_t, int32_t, const std::string&) override {}
  void OnDrpWarning(int32_t, const std::string&) override {}
  void OnAttentionInqEnd(int32_t) override {}
  void OnArmStarted() override {}
  void OnTransfered(int32_t, uint8_t*, uint32_t) override {}
  void OnFcStart(int32_t) override {}
  void OnFcEnd() override {}
  void OnFcIng(const std::string&) override {}
  void OnFcPtrate(void*) override {}
  void OnAuxTunnel(int32_t, const std::string&) override {}
  void OnSyncStarted(int32_t) override {}
  void OnSyncNotStabled() override {}
  int16_t GetSaveMethod() const override { return 0; }
};

}  // namespace zelov56::testing
