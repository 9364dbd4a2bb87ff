#pragma once
// The V3 control's API channel on a node that is never started, driven as the node's threads
// drive it: the container's requests enter through the node manager, the API channel's and the
// command channel's own state machines take their queues on this thread (each channel's loop
// dispatch, CVeyTTHandler::DispatchQueued), the camera's reply lines reach the command channel
// as the packet channel hands them over, and the packet, download and live-image channels are
// played here: the lines the command channel sends are taken from the packet channel's queue,
// connections, views and file closes are answered at once, and the download and live-image
// channels' other reports come when a step of the run asks for them. So every reply of the camera reaches the API
// channel's set and inquiry replies, its notices and the live and download starts' replies
// (CApi::OnSetReply, OnInquiryReply, OnNotification, OnLiveStartSetReply, OnLiveStopSetReply,
// OnSaveInitReply, OnDownloadStartReply) through the command channel's parsing and pairing.
// Shared by the target and its seed writer.
//
// A run is a list of steps, each a byte that names it and its own bytes:
//   0 reply:     a reply line of the camera, up to and with its line feed
//   1 set:       an id (byte, of the catalogue's ids) and four value bytes; the value takes the
//                catalogue's type of the id
//   2 inquiry:   an id byte
//   3 mode:      a camera mode byte, as a control
//   4 save:      a byte: even, into the harness's folder, odd, into a folder that is not there
//   5 fc save:   the download with conversion
//   6 abort:     the download's abort (the mode READY while saving)
//   7 inquire-all
//   8 download channel: a byte picks its report (file open, refused, progress with four bytes,
//                closed, conversion started, text, closed, progress)
//   9 live channel: a byte picks its report (view open, closed, suspended, resumed)
//  10 packet channel: the connection closed, or the camera not answering
//  11 live on or off (a byte)
//  12 disconnect, then connect again

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "fuzz/zeloax3/RmcReplyRun.h"
#include "platform/registry/registry.h"
#include "zeloax3/API/Api.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace fuzz::v3api {

using namespace zeloax3;
using fuzz::v3rmc::Check;

enum Step : std::uint8_t {
  kReply, kSet, kInquiry, kMode, kSave, kFcSave, kAbort, kInqAll, kDownloadReport, kLiveReport,
  kPacketReport, kLive, kReconnect, kStepCount
};

// The ids a set or an inquiry may name: the catalogue's, in its own order (one list for the
// process).
inline const std::vector<std::int32_t>& CatalogueIds() {
  static const std::vector<std::int32_t> ids = [] {
    CDrpParameter catalogue;
    std::vector<std::int32_t> all;
    catalogue.PrepareFullInq(all);
    // The ids the API channel treats on its own come first, so that one byte reaches them.
    std::vector<std::int32_t> first = {1021, 1022, 1028, 1069, 1076, 1078, 1079, 1080, 3004,
                                       3044, 4012, 5012, 1008, 2007, 3037, 3016, 3017, 1082};
    for (std::int32_t id : all) first.push_back(id);
    return first;
  }();
  return ids;
}

// The settings of the run: the tt tables, and no limit on the lines awaiting their replies (the
// command channel then never waits to send again, which takes a pause on its thread).
inline void PrepareApiSettings() {
  static const bool done = [] {
    fuzz::v3rmc::PrepareSettings();
    namespace reg = platform::registry;
    reg::Key key;
    Check(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3\\RMC", key) == reg::kSuccess);
    key.setDword("QueueingMax", 0);
    return true;
  }();
  (void)done;
}

class V3ApiHost : public CZeloHost {
 public:
  std::string ActLogFolder() const override { return fuzz::TempFolder(); }
  void PostResponse(const ZeloRespParam&) override { ++responses; }
  std::size_t responses = 0;
};

class ApiDriver {
 public:
  ApiDriver() : record("n", "jdt4", "1", "127.0.0.1") {
    PrepareApiSettings();
    node = std::make_unique<CZeloScsiThreadManager>(&host, 1, record, nullptr);
    api = static_cast<CApi*>(node->GetChannel("API"));
    rmc = static_cast<CRmc*>(node->GetChannel("RMC"));
    api->BindChannels();
    rmc->BindChannels();
  }
  ~ApiDriver() {
    Settle();
    node.reset();
  }

  // The node asked to connect: the channels' connections are answered as they are asked for,
  // and the command channel's first inquiry-all waits for the camera's replies.
  void Connect() {
    node->Request("CONNECT");
    Settle();
  }

  // One step of a run from `data` at `at` (moved past it); false at the end of the bytes.
  bool RunStep(const std::uint8_t* data, std::size_t size, std::size_t& at) {
    if (at >= size) return false;
    const int step = data[at++] % kStepCount;
    auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    auto word = [&]() -> std::uint32_t {
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v = v << 8 | byte();
      return v;
    };
    switch (step) {
      case kReply: {
        std::size_t end = at;
        while (end < size && data[end] != '\n') ++end;
        if (end < size) ++end;
        Reply(std::string(reinterpret_cast<const char*>(data + at), end - at));
        at = end;
        break;
      }
      case kSet: {
        const std::int32_t id = IdOf(byte());
        const std::uint32_t v = word();
        Request("SET", ValueOf(id, v));
        break;
      }
      case kInquiry: Request("INQ", ZeloFuncParamN(IdOf(byte()), kStatusNew, -1)); break;
      case kMode: Request("CTRL", ZeloFuncParamL(1028, byte() % 24, kStatusNew, -1)); break;
      case kSave: {
        const std::string folder = byte() % 2 == 0 ? fuzz::TempFolder() : fuzz::TempFolder() + "/none";
        Request("CTRL", ZeloFuncParamS(5004, folder + "/take.pkv", kStatusNew, -1));
        break;
      }
      case kFcSave: Request("CTRL", ZeloFuncParamL(7000, 0, kStatusNew, -1)); break;
      case kAbort: Request("CTRL", ZeloFuncParamL(1028, 3, kStatusNew, -1)); break;  // READY
      case kInqAll: Request("INQALL", ZeloFuncParamN(4009, kStatusNew, -1)); break;
      case kDownloadReport: DownloadReport(byte(), word()); break;
      case kLiveReport: LiveReport(byte()); break;
      case kPacketReport:
        ToRmc(byte() % 2 == 0 ? 1004 : 1005, nullptr);
        break;
      case kLive: Request("SET", ZeloFuncParamB(1021, byte() % 2, kStatusNew, -1)); break;
      default:
        node->Request("DISCONNECT");
        Settle();
        node->Request("CONNECT");
        break;
    }
    Settle();
    // Every request waits in one list entry at most: the list stays within what was asked.
    Check(node->PendingRequests().size() <= 2 * requests_ + 16);
    return true;
  }

  // The lines the command channel sent since the last call ("<length> <line>").
  std::vector<std::string> TakeSent() {
    std::vector<std::string> lines;
    lines.swap(sent_);
    return lines;
  }

  // Lets every channel take what it was sent, and plays the packet, download and live-image
  // channels, until nothing is left to take.
  void Settle() {
    for (int round = 0; round < 10000; ++round) {
      bool any = PlayPeers();
      for (CVeyTTThread* channel : {static_cast<CVeyTTThread*>(rmc), static_cast<CVeyTTThread*>(api)}) {
        if (node->GetChannelQueue(channel->name)->Count() == 0) continue;
        any = true;
        channel->handler->DispatchQueued();
      }
      if (!any) return;
    }
    Check(false);  // the channels never came to rest
  }

  V3ApiHost host;
  CZeloConnectionNode record;
  std::unique_ptr<CZeloScsiThreadManager> node;
  CApi* api = nullptr;
  CRmc* rmc = nullptr;

 private:
  static std::int32_t IdOf(std::uint8_t pick) {
    const std::vector<std::int32_t>& ids = CatalogueIds();
    return ids[pick % ids.size()];
  }

  // A value of the id as the catalogue holds it, with `bits` as its value.
  ZeloFuncParam ValueOf(std::int32_t id, std::uint32_t bits) const {
    ZeloFuncParam value;
    if (!node->catalogue.Get(id, value)) return ZeloFuncParamL(id, static_cast<std::int32_t>(bits), kStatusNew, -1);
    switch (value.type) {
      case ZFP_BOOL: value.boolValue = static_cast<std::int32_t>(bits & 1); break;
      case ZFP_SHORT: value.shortValue = static_cast<std::int16_t>(bits); break;
      case ZFP_QUAD: value.quadValue = static_cast<std::int64_t>(bits); break;
      case ZFP_TEXT: value.SetString(std::to_string(bits)); break;
      case ZFP_RANGE: value.SetRange(static_cast<std::int16_t>(bits >> 16), static_cast<std::int16_t>(bits)); break;
      default: value.longValue = static_cast<std::int32_t>(bits); break;
    }
    value.status = kStatusNew;
    value.sequence = -1;
    return value;
  }

  void Request(const char* action, const ZeloFuncParam& value) {
    ++requests_;
    node->Request(action, &value);
  }

  void Reply(const std::string& line) {
    CIfRmcDatap* item = rmc->ReceiveRing().Acquire();
    if (item == nullptr) return;  // the ring is spent: the packet channel drops the reply
    item->node = 0;
    item->text = std::to_string(line.size()) + " " + line;
    ToRmc(1043, item);
  }

  void ToRmc(std::int32_t id, void* data) {
    node->GetChannelQueue("RMC")->Post(CMsgObject("DATAP", id, 0, data), kNormalPriority, true, false);
  }
  void ToApi(const char* sender, std::int32_t id, void* data) {
    node->GetChannelQueue("API")->Post(CMsgObject(sender, id, 0, data), kNormalPriority, true, false);
  }

  void DownloadReport(std::uint8_t pick, std::uint32_t bits) {
    switch (pick % 8) {
      case 0: ToApi("IMC", 1010, IntData(static_cast<std::int32_t>(bits))); break;
      case 1: ToApi("IMC", 1011, node->PushParameter(ZeloFuncParamL(5006, 0, static_cast<std::int32_t>(bits % 40), -1))); break;
      case 2: ToApi("IMC", 1022, node->PushParameter(ZeloFuncParamQ(1049, bits, 0, kStatusNew, -1))); break;
      case 3: ToApi("IMC", 1017, nullptr); break;
      case 4: ToApi("IMC", 1073, nullptr); break;
      case 5: ToApi("IMC", 1074, node->PushParameter(ZeloFuncParamS(0, std::to_string(bits), kStatusNew, -1))); break;
      case 6: ToApi("IMC", 1075, nullptr); break;
      default: ToApi("IMC", 1076, node->PushParameter(ZeloFuncParamS(0, std::string(bits % 64, 'p'), kStatusNew, -1))); break;
    }
  }

  void LiveReport(std::uint8_t pick) {
    static constexpr std::int32_t kIds[] = {1024, 1025, 1069, 1071};
    ToApi("YC", kIds[pick % 4], IntData(0));
  }

  // The packet, download and live-image channels: their queues emptied, lines kept, the
  // records of the command channel's rings given back, connections and closes answered.
  bool PlayPeers() {
    bool any = false;
    CMsgObject m;
    ulvo::CMessageQueue* datap = node->GetChannelQueue("DATAP");
    while (datap->Count() != 0 && datap->Pop(m)) {
      any = true;
      if (m.id == 1050 && m.data) {
        auto* line = static_cast<CIfRmcDatap*>(m.data);
        sent_.push_back(line->text);
        rmc->SendRing().Release(line);
      } else if (m.id == 1001) {
        ToRmc(1002, IntData(16));  // connected, packets of a list
      } else if (m.id == 1003) {
        ToRmc(1004, nullptr);
      }
    }
    for (const char* name : {"IMC", "YC"}) {
      ulvo::CMessageQueue* queue = node->GetChannelQueue(name);
      while (queue->Count() != 0 && queue->Pop(m)) {
        any = true;
        if (m.id == 1001) ToApi(name, 1002, nullptr);
        if (m.id == 1003) ToApi(name, 1004, nullptr);
        // A view asked for opens at once and a file closes at once; whether a file to be
        // written opens is the run's to answer.
        if (std::string(name) == "YC" && m.id == 1026) ToApi(name, 1024, IntData(0));
        if (std::string(name) == "YC" && m.id == 1031) ToApi(name, 1025, IntData(0));
        if (std::string(name) == "IMC" && m.id == 1016) ToApi(name, 1017, nullptr);
        if (std::string(name) == "IMC" && m.id == 1017) ToApi(name, 1075, nullptr);
      }
    }
    return any;
  }

  std::vector<std::string> sent_;
  std::size_t requests_ = 0;
};

}  // namespace fuzz::v3api
