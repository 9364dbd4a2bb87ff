// The event thread: kinds and notice codes to events, 16-bit statuses, coalescing of live
// images and frame positions queued for one node, and records nobody raises.

#include <gtest/gtest.h>

#include <cstring>

#include "zelov56/API/ZeloResp.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/NullTarget.h"

namespace zelov56 {
namespace {

class LoggingTarget : public testing::NullTarget {
 public:
  void OnConnected(int32_t s) override { log.Add("Connected(" + std::to_string(s) + ")"); }
  void OnCommandEnd(int32_t id, int32_t s, int32_t q) override {
    log.Add("CommandEnd(" + std::to_string(id) + "," + std::to_string(s) + "," + std::to_string(q) + ")");
  }
  void OnParameterChanged(int32_t id, const std::string& t) override {
    log.Add("Changed(" + std::to_string(id) + "," + t + ")");
  }
  void OnFrameChanged(int32_t b, int32_t f) override {
    log.Add("Frame(" + std::to_string(b) + "," + std::to_string(f) + ")");
  }
  void OnLiveRedraw(const std::string& t, uint8_t* image) override {
    log.Add("Live(" + t.substr(0, 2) + "," + std::to_string(image ? image[0] : -1) + ")");
  }
  void OnDrpError(int32_t type, int32_t s, const std::string& m) override {
    log.Add("Error(" + std::to_string(type) + "," + std::to_string(s) + "," + m + ")");
  }
  void OnSaveEnd() override { log.Add("SaveEnd"); }
  testing::EventLog log;
};

ZeloRespParam Notice(int32_t id, int32_t code, const std::string& text = "") {
  return ZeloRespParam(ZeloFuncParamS(id, text, code), kRespNotice, 1);
}

ZeloRespParam LiveImage(uint8_t first) {
  auto* block = new LiveInfoBlock;
  block->head = 1;
  block->image.assign(44, first);
  ZeloFuncParam r(ZFP_LONG | ZFP_QUAD, 0, 0);
  r.pData = block;
  return ZeloRespParam(r, kRespLiveImage, 1);
}

TEST(ZeloEvents, KindsAndCodesBecomeEventsAndQueuedImagesCoalesce) {
  LoggingTarget target;
  CZeloResp resp(&target, nullptr);  // not running yet: records queue up
  resp.PostResponse(ZeloRespParam(ZeloFuncParam(0, 0, 65535), kRespConnected, 1));
  resp.PostResponse(ZeloRespParam(ZeloFuncParamS(1502, "", 70000, 9), kRespCommandEnd, 1));
  resp.PostResponse(LiveImage(1));
  ZeloRespParam frame = Notice(3001, kNoticeFrameChanged);
  frame.nArg = 2;
  frame.lValue = 10;
  resp.PostResponse(frame);
  resp.PostResponse(LiveImage(2));  // replaces the first image (which is freed)
  frame.lValue = 11;
  resp.PostResponse(frame);         // replaces the first position
  resp.PostResponse(Notice(4500, kNoticeParameterChanged, "none"));  // no event for 3999 and up
  resp.PostResponse(Notice(1502, kNoticeParameterChanged, "VIEW"));
  resp.PostResponse(Notice(4007, kNoticeParameterChanged, "2"));
  ZeloRespParam otherFrame = Notice(3002, kNoticeFrameChanged);  // another parameter: no event
  otherFrame.nNode = 2;  // (on node 1 it would have replaced the queued position)
  resp.PostResponse(otherFrame);
  resp.PostResponse(Notice(1502, kNoticeModeChange));    // raises nothing
  resp.PostResponse(ZeloRespParam(ZeloFuncParamError(2, 32, "message"), kRespNotice, 1));
  resp.PostResponse(ZeloRespParam(ZeloFuncParam(0, 0, 0), 99, 1));  // an unknown kind
  resp.PostResponse(ZeloRespParam(ZeloFuncParam(0, 0, 0), kRespSaveEnd, 1));
  resp.Run();
  ASSERT_GE(target.log.WaitFor("SaveEnd"), 0);
  EXPECT_EQ(target.log.Events(),
            (std::vector<std::string>{"Connected(-1)", "CommandEnd(1502,4464,9)", "Live(1,,2)",
                                      "Frame(2,11)", "Changed(1502,VIEW)", "Changed(4007,2)",
                                      "Error(2,32,message)", "SaveEnd"}));
  resp.StopAndWait();
}

TEST(ZeloEvents, LiveDataTextListsTheHeaderValues) {
  LiveInfoBlock block;
  block.head = 0x12;  // head number 2 in the low four bits
  block.valueA = -1;
  block.valueB = 70000;
  std::strcpy(block.dateTime, "24/01/02 03:04:05.12");
  block.valueK = -3;
  std::strcpy(block.state, "READY");
  block.flagL = 9;
  block.fieldM = 7;
  block.flagsM[1] = 4;
  EXPECT_EQ(block.LiveDataText(), "2,-1,70000,24/01/02 03:04:05.12,0,0,0,0,0,0,0,0,-3,READY,1,3,0,1,0,0,0");
}

}  // namespace
}  // namespace zelov56
