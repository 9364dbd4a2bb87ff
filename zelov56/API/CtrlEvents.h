#pragma once
// The event source of a server's control: its one connection point and one fire operation per
// event of the event interface. Each raises its event on every advised sink, in slot order, and
// returns when every sink has returned. The V6 and V5 event interfaces carry the same events
// under the same dispatch ids; each server's proxy binds the interface id of its server's configuration.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/variant.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/ZeloV6Ids.h"

namespace zelov56 {

class CZeloCtrlEventProxy {
 public:
  CZeloCtrlEventProxy(platform::com::IConnectionPointContainer& container,
                      const platform::com::IID& eventsIid)
      : m_point(container, eventsIid) {}
  platform::com::ConnectionPoint& Point() { return m_point; }

  void Fire_Connected(int32_t status) { Fire(DISPID_EvConnected, {Short32(status)}); }
  void Fire_Disconnected(int32_t status) { Fire(DISPID_EvDisconnected, {Short32(status)}); }
  void Fire_InqAllEnd(int32_t status) { Fire(DISPID_EvInqAllEnd, {Variant(status)}); }
  void Fire_CommandEnd(int32_t id, int32_t status, int32_t seqNo) {
    Fire(DISPID_EvCommandEnd, {Variant(static_cast<int16_t>(id)), Short32(status), Variant(seqNo)});
  }
  void Fire_RecStarted() { Fire(DISPID_EvRecStarted, {}); }
  void Fire_RecEnded() { Fire(DISPID_EvRecEnded, {}); }
  void Fire_ModeChanged(const std::string& mode) { Fire(DISPID_EvModeChanged, {Variant(mode)}); }
  void Fire_ParameterChanged(int32_t id, const std::string& text) {
    Fire(DISPID_EvParameterChanged, {Variant(static_cast<int16_t>(id)), Variant(text)});
  }
  void Fire_FrameChanged(int32_t block, int32_t frame, const std::string& time) {
    Fire(DISPID_EvFrameChanged, {Variant(static_cast<int16_t>(block)), Variant(frame), Variant(time)});
  }
  void Fire_LiveRedraw(const std::string& text, const uint8_t* image) {
    Fire(DISPID_EvLiveRedraw, {Variant(text), Variant::fromPointer(image)});
  }
  void Fire_SaveStarted(const std::string& size) { Fire(DISPID_EvSaveStarted, {Variant(size)}); }
  void Fire_Saving(const std::string& size) { Fire(DISPID_EvSaving, {Variant(size)}); }
  void Fire_SaveEnd() { Fire(DISPID_EvSaveEnd, {}); }
  void Fire_DrpError(int32_t type, int32_t status) {
    Fire(DISPID_EvDrpError, {Short32(type), Variant(status)});
  }
  void Fire_DrpWarning(const std::string& message) { Fire(DISPID_EvDrpWarning, {Variant(message)}); }
  void Fire_AttentionInqEnd(int32_t eventId) { Fire(DISPID_EvAttentionInqEnd, {Variant(eventId)}); }
  void Fire_ArmStarted() { Fire(DISPID_EvArmStarted, {}); }
  // The buffer goes by reference as a 32-bit integer, its size as an unsigned 32-bit integer.
  void Fire_Transfered(int32_t camHead, uint8_t* buffer, uint32_t size) {
    Fire(DISPID_EvTransfered, {Variant(static_cast<int16_t>(camHead)),
                               Variant::byRef(reinterpret_cast<int32_t*>(buffer)), Variant(size)});
  }
  void Fire_FcStart(int32_t frames) { Fire(DISPID_EvFcStart, {Variant(frames)}); }
  void Fire_FcEnd() { Fire(DISPID_EvFcEnd, {}); }
  void Fire_FcIng(const std::string& text) { Fire(DISPID_EvFcIng, {Variant(text)}); }
  void Fire_FcPtrate(const void* image) { Fire(DISPID_EvFcPtrate, {Variant::fromPointer(image)}); }
  void Fire_AuxTunnel(const std::string& text) { Fire(DISPID_EvAuxTunnel, {Variant(text)}); }

 private:
  using Variant = platform::com::Variant;
  // A status the interface declares as a short, carried as a 32-bit integer.
  static Variant Short32(int32_t v) { return Variant(static_cast<int32_t>(static_cast<int16_t>(v))); }
  void Fire(platform::com::DISPID id, const std::vector<Variant>& args) { m_point.fire(id, args); }

  platform::com::ConnectionPoint m_point;
};

class CProxy_IZeloV6CtrlEvents : public CZeloCtrlEventProxy {
 public:
  explicit CProxy_IZeloV6CtrlEvents(platform::com::IConnectionPointContainer& container)
      : CZeloCtrlEventProxy(container, ServerConfig::V6().eventsIid) {}
};

class CProxy_IZeloV5CtrlEvents : public CZeloCtrlEventProxy {
 public:
  explicit CProxy_IZeloV5CtrlEvents(platform::com::IConnectionPointContainer& container)
      : CZeloCtrlEventProxy(container, ServerConfig::V5().eventsIid) {}
};

}  // namespace zelov56
