#pragma once
// The event entry points of the control object, called on the node's event thread with the
// values of one response record. The control traces each call and fires the event to its sinks.

#include <cstdint>
#include <string>

namespace zelov56 {

class IZeloEventTarget {
 public:
  virtual ~IZeloEventTarget() = default;

  virtual void OnConnected(int32_t status) = 0;
  virtual void OnDisconnected(int32_t status) = 0;
  virtual void OnInqAllEnd(int32_t status) = 0;
  virtual void OnCommandEnd(int32_t id, int32_t status, int32_t seqNo) = 0;
  virtual void OnRecStarted() = 0;
  virtual void OnRecEnded() = 0;
  virtual void OnParameterChanged(int32_t id, const std::string& text) = 0;
  virtual void OnFrameChanged(int32_t block, int32_t frame) = 0;
  // A DIB (40-byte header, then pixels), valid during the call only.
  virtual void OnLiveRedraw(const std::string& text, uint8_t* image) = 0;
  virtual void OnSaveStarted(int64_t size) = 0;
  virtual void OnSaving(int64_t size) = 0;
  virtual void OnSaveEnd() = 0;
  virtual void OnDrpError(int32_t type, int32_t status, const std::string& message) = 0;
  virtual void OnDrpWarning(int32_t code, const std::string& message) = 0;
  virtual void OnAttentionInqEnd(int32_t eventId) = 0;
  virtual void OnArmStarted() = 0;
  virtual void OnTransfered(int32_t camHead, uint8_t* buffer, uint32_t size) = 0;
  virtual void OnFcStart(int32_t frames) = 0;
  virtual void OnFcEnd() = 0;
  virtual void OnFcIng(const std::string& text) = 0;
  virtual void OnFcPtrate(void* image) = 0;
  virtual void OnAuxTunnel(int32_t code, const std::string& text) = 0;
  virtual void OnSyncStarted(int32_t status) = 0;
  virtual void OnSyncNotStabled() = 0;

  // The control's save method (1: into the container's buffers).
  virtual int16_t GetSaveMethod() const = 0;
};

}  // namespace zelov56
