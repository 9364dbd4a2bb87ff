#pragma once
// The download channel's conversion states: a conversion save runs Ready -> FcOpen -> FcRdHead
// -> FcFrames -> FcClose -> Ready.
//
//   FcOpen    opens the conversion (settings copy, total size, save buffers, converter) and
//             goes on by itself (7);
//   FcRdHead  starts the transfer and gathers the recording's header from the first blocks;
//             a complete header (16) leads on;
//   FcFrames  prepares the converter, cuts the rest of the stream into frame records and
//             converts the selected ones; the last byte of the transfer (10) leads on;
//   FcClose   ends the transfer and the output; the API channel's close (11) ends the save.
//
// FcOpen, FcRdHead and FcFrames turn a failure (12) into the close (10); the API channel's close
// in FcRdHead or FcFrames ends the save at once ("CImcActPkvdClosed "), a disconnect in any of
// them ends it without an answer ("CImcActFcSaveDisconnect ").

#include <array>
#include <cstdint>

#include "zeloax3/FcDL/FcJdStandard.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloBdpParam.h"

namespace zeloax3 {

class CImc;

// A command record of the conversion states: a request of 256 bytes whose buffer is the
// record's own area.
class CCmdFcBase : public ZeloBdpParam {
 public:
  static constexpr std::uint32_t kSize = 256;
  CCmdFcBase() : ZeloBdpParam(area_.data(), kSize) {}
  CCmdFcBase(const CCmdFcBase&) = delete;
  CCmdFcBase& operator=(const CCmdFcBase&) = delete;

 private:
  std::array<std::uint8_t, kSize> area_{};
};
class CCmdFcOpen : public CCmdFcBase {};
class CCmdFcClose : public CCmdFcBase {};

// The base of the four states: entry, exit and event filter run guarded; what they throw is
// reported by the channel (DrpError) and followed by a failure event (12).
class StFcBase : public CVeyTTStateBase {
 public:
  StFcBase(const char* name, CThreadManager* owner);
  void OnEnter(void* data) final;
  void OnExit(void* data) final;
  std::int32_t TranslateEvent(std::int32_t event, void* data) final;
  void OnEvent(std::int32_t, void*) final {}

  CImc& Imc() const;

 protected:
  virtual void EnterAction(CMsgObject* message) {}
  virtual void LeaveAction(CMsgObject* message) {}
  // The event id the transition table is searched with.
  virtual std::int32_t Filter(std::int32_t event, CMsgObject* message);
};

class StFcOpen : public StFcBase {
 public:
  explicit StFcOpen(CThreadManager* owner) : StFcBase("FcOpen", owner) {}
  CCmdFcOpen command;

 protected:
  void EnterAction(CMsgObject* message) override;
};

class StFcRdHead : public StFcBase {
 public:
  explicit StFcRdHead(CThreadManager* owner) : StFcBase("FcRdHead", owner) {}

 protected:
  void EnterAction(CMsgObject* message) override;
  std::int32_t Filter(std::int32_t event, CMsgObject* message) override;
};

class StFcFrames : public StFcBase, private FcFrameSink {
 public:
  explicit StFcFrames(CThreadManager* owner) : StFcBase("FcFrames", owner) {}

  const FcTransfer& Transfer() const { return transfer_; }

 protected:
  void EnterAction(CMsgObject* message) override;
  void LeaveAction(CMsgObject* message) override;
  std::int32_t Filter(std::int32_t event, CMsgObject* message) override;

 private:
  // Cuts bytes of the stream into frames; true when the progress is to be reported.
  bool Assemble(const std::uint8_t* data, std::size_t length);
  bool IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) override;
  std::uint64_t ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record, bool firstFrame,
                             bool blockStart) override;
  std::int32_t NextBlockWithFrames(std::int32_t block, std::int32_t& begin, std::int32_t& end) override;
  void OfferPreview() override;

  FcTransfer transfer_;
  StFcJDstandard assembler_;
  bool open_ = false;  // the frames are cut (the entry went through)
};

class StFcClose : public StFcBase {
 public:
  explicit StFcClose(CThreadManager* owner) : StFcBase("FcClose", owner) {}
  CCmdFcClose command;

 protected:
  void EnterAction(CMsgObject* message) override;
  void LeaveAction(CMsgObject* message) override;
  std::int32_t Filter(std::int32_t event, CMsgObject* message) override;
};

}  // namespace zeloax3
