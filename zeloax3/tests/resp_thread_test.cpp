// The response thread: every response kind and notice to its events, coalescing of frame
// positions and live images, a record it cannot read, and the multi-live rotation.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "zeloax3/Threads/ZeloResp.h"
#include "zeloax3/tests/RecordingSite.h"

namespace zeloax3::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

std::intptr_t NewBitmap() {
  return reinterpret_cast<std::intptr_t>(platform::gdi::CreateCompatibleBitmap(4, 4).release());
}
bool Alive(std::intptr_t handle) {
  return platform::gdi::Bitmap::isBitmap(reinterpret_cast<const void*>(handle));
}

ZeloRespParam Record(std::int32_t kind, std::int32_t node, ZeloFuncParam value) {
  return ZeloRespParam(value, kind, node);
}
ZeloRespParam Notice(std::int32_t node, std::int32_t notice, ZeloFuncParam value) {
  value.status = notice;
  return ZeloRespParam(value, kRespNotice, node);
}
ZeloRespParam Status(std::int32_t kind, std::int32_t node, std::int32_t id, std::int32_t status,
                     std::int32_t tag = 7) {
  ZeloFuncParam value(ZFP_NONE, id, status, tag);
  return ZeloRespParam(value, kind, node);
}
ZeloRespParam Image(std::int32_t node, std::intptr_t bitmap) {
  ZeloRespParam r(ZeloFuncParam(ZFP_LONG, 0, 0), kRespLiveImage, node);
  r.SetBitmap(bitmap);
  return r;
}

TEST(ResponseKinds, EachRecordRaisesItsEvents) {
  struct Case {
    const char* what;
    ZeloRespParam record;
    Lines events;
  };
  ZeloFuncParamS shell(0, "shell says", 0, -1);
  ZeloFuncParamS warning(0, "hot", 0, -1);
  warning.index = 12;
  ZeloFuncParam frame = ZeloFuncParamL(3004, 250, 0, -1);
  frame.index = 2;
  const Case cases[] = {
      {"connected", Status(kRespConnected, 1, 0, 0), {"Connected 1 0"}},
      {"disconnected", Status(kRespDisconnected, 2, 0, 3), {"Disconnected 2 3"}},
      {"command end", Status(kRespCommandEnd, 1, 2007, 0), {"CommandEnd 1 2007 0"}},
      {"own 1080 request (tag 0)", Status(kRespCommandEnd, 1, 1080, 0, 0), {}},
      {"container's 1080 request", Status(kRespCommandEnd, 1, 1080, 0, 9), {"CommandEnd 1 1080 0"}},
      {"inquiry end", Status(kRespInquiryEnd, 3, 2008, 4), {"CommandEnd 3 2008 4"}},
      {"inquire-all end", Status(kRespInqAllEnd, 1, 0, 1), {"InqAllEnd 1 0 1"}},
      {"REC", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 7, 0, -1)), {"RecStart 1", "ModeChanged 1 7"}},
      {"VIEW", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 5, 0, -1)), {"ModeChanged 1 5"}},
      {"REC_END", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 20, 0, -1)), {"RecEnd 1"}},
      {"PLAY_END", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 21, 0, -1)), {"PlayEnd 1"}},
      {"stopped", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 22, 0, -1)), {"ZuvaRudavStoped 1"}},
      {"silent end", Notice(1, kNoticeModeChanged, ZeloFuncParamL(1028, 23, 0, -1)), {}},
      {"frame", Notice(2, kNoticeFrameChanged, frame), {"FrameChanged 2 2 250", "FrameChanged2 2 2 250"}},
      {"frame of another id", Notice(2, kNoticeFrameChanged, ZeloFuncParamL(3005, 1, 0, -1)), {}},
      {"parameter", Notice(1, kNoticeParameterChanged, ZeloFuncParamL(2007, 1, 0, -1)), {"ParameterChanged 1 2007"}},
      {"shell", Notice(1, kNoticeDbgShellReply, shell), {"DbgShellReply 1 shell says"}},
      {"aux port", Notice(1, kNoticeAuxPortReply, shell), {"DrpAuxPortReply 1 shell says"}},
      {"sync unstable", Notice(1, kNoticeSyncNotStabled, ZeloFuncParam()), {"SyncNotStabled 1"}},
      {"warning", Notice(1, kNoticeWarning, warning), {"DrpWarning 1 12 hot"}},
      {"error", Record(kRespNotice, 4, ZeloFuncParamError(2, 701, "link down")), {"DrpError 4 2 701 link down"}},
      {"sync started", Notice(1, kNoticeSyncStarted, ZeloFuncParamL(0, 3, 0, -1)), {"SyncStarted 1 3"}},
      {"other notice", Notice(1, 10006, ZeloFuncParam()), {}},
      {"save start", Record(kRespSaveStarted, 1, ZeloFuncParamQ(1049, std::int64_t{1} << 33, 0, -1)), {"SaveStart 1 8589934592"}},
      {"saving", Record(kRespSaving, 1, ZeloFuncParamQ(0, std::int64_t{4096}, 0, -1)), {"Saving 1 4096"}},
      {"save end", Status(kRespSaveEnd, 1, 0, -1), {"SaveEnd 1"}},
      {"fc start", Record(kRespFcStart, 1, ZeloFuncParamL(0, 77, 0, -1)), {"FcStart 1 77"}},
      {"fc text", Record(kRespFcIng, 1, ZeloFuncParamS(0, "step", 0, -1)), {"FcIng 1 step"}},
      {"fc end", Status(kRespFcEnd, 1, 0, -1), {"FcEnd 1"}},
      {"fc preview", Record(kRespFcPtrate, 1, ZeloFuncParamS(0, std::string(46, '\x7F'), 0, -1)), {"FcPtrate 1 46"}},
      {"nothing", Status(kRespNothing, 1, 0, 0), {}},
      {"unknown kind", Status(42, 1, 0, 0), {}},
      // Records of a value type their kind cannot read are dropped, never raised.
      {"mode as text", Notice(1, kNoticeModeChanged, ZeloFuncParamS(1028, "REC", 0, -1)), {}},
      {"save start without size", Status(kRespSaveStarted, 1, 0, 0), {}},
  };
  for (const Case& c : cases) {
    RecordingSite site;
    CZeloResp resp(&site);
    resp.Dispatch(c.record);
    EXPECT_EQ(site.Events(), c.events) << c.what;
  }
}

TEST(ResponseKinds, ConnectedAndDisconnectedKeepTheRotationTable) {
  RecordingSite site;
  CZeloResp resp(&site);
  EXPECT_EQ(resp.RotationStatus(1), -1);
  resp.Dispatch(Status(kRespConnected, 1, 0, 0));
  EXPECT_EQ(resp.RotationStatus(1), CRLParam::kConnected);
  resp.Dispatch(Status(kRespConnected, 2, 0, 5));  // a failed connect makes no entry
  EXPECT_EQ(resp.RotationStatus(2), -1);
  resp.Dispatch(Status(kRespDisconnected, 1, 0, 0));
  EXPECT_EQ(resp.RotationStatus(1), CRLParam::kDisconnected);
}

TEST(ResponseQueue, FramePositionsAndImagesCoalesceBeforeTheThreadRuns) {
  RecordingSite site;
  CZeloResp resp(&site);
  ZeloFuncParam first = ZeloFuncParamL(3004, 10, 0, -1);
  first.index = 0;
  ZeloFuncParam second = ZeloFuncParamL(3004, 20, 0, -1);
  second.index = 1;
  const std::intptr_t older = NewBitmap(), newer = NewBitmap(), other = NewBitmap();
  resp.PostResponse(Status(kRespConnected, 1, 0, 0));
  resp.PostResponse(Notice(1, kNoticeFrameChanged, first));
  resp.PostResponse(Image(1, older));
  resp.PostResponse(Notice(1, kNoticeFrameChanged, second));
  resp.PostResponse(Image(1, newer));
  resp.PostResponse(Image(2, other));  // another node: its own record
  EXPECT_FALSE(Alive(older));          // the replaced image is deleted at once
  EXPECT_TRUE(Alive(newer));
  resp.PostResponse(Status(kRespCommandEnd, 1, 2007, 0));
  resp.Start();
  ASSERT_TRUE(site.WaitFor("CommandEnd 1 2007 0", 5s));
  resp.Stop();
  EXPECT_EQ(site.Events(), (Lines{"Connected 1 0", "FrameChanged 1 1 20", "FrameChanged2 1 1 20",
                                  "LiveRedraw 1", "LiveRedraw 2", "CommandEnd 1 2007 0"}));
  EXPECT_EQ(site.Bitmaps(), (std::vector<std::intptr_t>{newer, other}));
  EXPECT_FALSE(Alive(newer));  // fired and then deleted (auto-delete on)
  EXPECT_FALSE(Alive(other));
}

TEST(ResponseQueue, WithoutAutoDeleteTheContainerKeepsTheBitmap) {
  RecordingSite site;
  CZeloResp resp(&site);
  resp.SetLiveBmpAutoDelete(false);
  const std::intptr_t image = NewBitmap();
  resp.Dispatch(Image(1, image));
  EXPECT_EQ(site.Bitmaps(), std::vector<std::intptr_t>{image});
  EXPECT_TRUE(Alive(image));
  delete reinterpret_cast<platform::gdi::Bitmap*>(image);
}

TEST(ResponseQueue, AnUnreadableRecordIsDroppedAndTheThreadGoesOn) {
  RecordingSite site;
  CZeloResp resp(&site);
  resp.Start();
  resp.PostResponse(Notice(1, kNoticeSyncStarted, ZeloFuncParamS(0, "x", 0, -1)));
  resp.PostResponse(Status(kRespConnected, 3, 0, 0));
  EXPECT_TRUE(site.WaitFor("Connected 3 0", 5s));
  EXPECT_EQ(site.Events(), Lines{"Connected 3 0"});
  resp.PostError(0, ulvoException("f", 1, 0, 13, "no node file"));
  resp.PostError(0, ulvoException("f", 1, 1 << 24, 0, "driver"));
  resp.PostError(0, ulvoException("f", 1, 101, 0, "no node"));
  EXPECT_TRUE(site.WaitFor("DrpError 0 2 101 no node", 5s));
  EXPECT_EQ(site.Count("DrpError 0 1 13 no node file"), 1);
  EXPECT_EQ(site.Count("DrpError 0 3 16777216 driver"), 1);
}

TEST(MultiLive, NextLiveNodeVisitsSuspendedNodesInTurn) {
  RecordingSite site;
  CZeloResp resp(&site);
  EXPECT_EQ(resp.NextLiveNode(0), 0);  // empty table
  // Node: rotation status.
  resp.RLManage(1, CRLParam::kSuspended);
  resp.RLManage(2, CRLParam::kLiveOff);
  resp.RLManage(3, CRLParam::kSuspended);
  resp.RLManage(5, CRLParam::kShown);
  struct Case {
    std::int32_t current, next;
  } const cases[] = {
      {0, 1},  // the entry of node 1
      {1, 3},  // node 2 is not live
      {3, 1},  // node 4 has no entry: from the first entry
      {5, 1},  // from the first entry again
      {-1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(resp.NextLiveNode(c.current), c.next) << c.current;
  resp.RLManage(1, CRLParam::kConnected);
  resp.RLManage(3, CRLParam::kConnected);
  EXPECT_EQ(resp.NextLiveNode(5), 5);  // the shown node itself, when nothing else waits
  EXPECT_EQ(resp.NextLiveNode(4), 0);  // another node is shown: none to take turns with
}

TEST(MultiLive, ImagesOfTheShownNodeAreStockedOthersThrownAway) {
  RecordingSite site;
  site.multiLive = true;
  CZeloResp resp(&site);
  resp.RLManage(1, CRLParam::kSuspended);
  resp.RLManage(2, CRLParam::kSuspended);
  resp.ResumeNextLiveNode();  // no node manager: nothing is posted, node 1 is shown now
  EXPECT_EQ(resp.CurrentLiveNode(), 1);
  const std::intptr_t a = NewBitmap(), b = NewBitmap(), c = NewBitmap();
  resp.Dispatch(Image(1, a));
  resp.Dispatch(Image(2, b));
  resp.Dispatch(Image(1, c));
  EXPECT_TRUE(site.Events().empty());
  EXPECT_FALSE(Alive(a));  // replaced by the newer image
  EXPECT_FALSE(Alive(b));  // not the shown node
  EXPECT_EQ(resp.StockedBitmap(), c);
  // The interval ends: the stocked image is fired, and the next node's turn is queued.
  resp.SuspendCurrentLiveNode();
  EXPECT_EQ(site.Events(), Lines{"LiveRedraw 1"});
  EXPECT_EQ(site.Bitmaps(), std::vector<std::intptr_t>{c});
  EXPECT_EQ(resp.StockedBitmap(), -1);
  ZeloRespParam queued;
  ASSERT_TRUE(resp.Handler().queue.Pop(queued));
  EXPECT_EQ(queued.kind, kRespNextLive);
  EXPECT_EQ(queued.node, 1);
  resp.Dispatch(queued);  // no node shown: the next one's turn
  EXPECT_EQ(resp.CurrentLiveNode(), 2);
  // Switching the rotation drops what the shown node had stocked: it is fired for no node.
  const std::intptr_t d = NewBitmap();
  resp.Dispatch(Image(2, d));
  resp.SetMultiLive(false);
  ASSERT_TRUE(resp.Handler().queue.Pop(queued));
  resp.Dispatch(queued);
  EXPECT_FALSE(Alive(d));
  EXPECT_EQ(resp.StockedBitmap(), -1);
  resp.SetMultiLive(true);
  ASSERT_TRUE(resp.Handler().queue.Pop(queued));
  resp.Dispatch(queued);
  resp.SuspendCurrentLiveNode();
  EXPECT_EQ(site.Events(), Lines{"LiveRedraw 1"});
}

TEST(MultiLive, CommandEndsOfTheRotationsOwnRequestsAreNotReported) {
  RecordingSite site;
  CZeloResp resp(&site);
  // The entry's tag is 0: the response thread's suspend and resume requests carry it.
  resp.Dispatch(Status(kRespCommandEnd, 2, 1080, 0, 0));
  resp.Dispatch(Status(kRespCommandEnd, 2, 1080, 1, 0));
  EXPECT_TRUE(site.Events().empty());
  EXPECT_EQ(resp.RotationStatus(2), CRLParam::kDisconnected);  // made by the first command end
  resp.Dispatch(Status(kRespCommandEnd, 2, 1080, 0, 31));
  EXPECT_EQ(site.Events(), Lines{"CommandEnd 2 1080 0"});
}

}  // namespace
}  // namespace zeloax3::testing
