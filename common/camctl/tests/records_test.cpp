// The found-camera and device records of the camera search: device type cut, head numbers,
// connected byte, the range check on copying and the kept time stamp.

#include <gtest/gtest.h>

#include "common/camctl/CamDevice.h"
#include "common/camctl/ZeloConnectParam.h"

namespace pelmora {
namespace {

TEST(CamDeviceRecord, SearchFormTable) {
  struct Row {
    const char* type;
    uint16_t head;
    uint8_t connected;
    const char* wantType;
    int32_t wantHead;
    int32_t wantConnected;
  };
  const Row rows[] = {
      {"wk3 xx", 1, 1, "wk3 ", 1, 1},  // six characters keep four
      {"qv5", 8, 0, "qv5", 8, 0},      // three stay whole
      {"qv5 ", 0xFFFF, 2, "qv5 ", -1, 0},  // no head type; a connected byte other than 1
      {"qv5 ", 9, 1, "qv5 ", -1, 1},
      {"qv5 ", 0, 1, "qv5 ", -1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type + std::string(" head ") + std::to_string(r.head));
    const CZeloV6Device v6(r.type, 7, "127.0.0.1", r.head, 0, r.connected, 2, -1);
    const CZeloV5Device v5(r.type, 7, "127.0.0.1", r.head, 0, r.connected, 2, -1);
    for (const CZeloDeviceRecord* d : {static_cast<const CZeloDeviceRecord*>(&v6),
                                       static_cast<const CZeloDeviceRecord*>(&v5)}) {
      EXPECT_EQ(d->deviceType, r.wantType);
      EXPECT_EQ(d->headNumber, r.wantHead);
      EXPECT_EQ(d->connected, r.wantConnected);
      EXPECT_EQ(d->nodeNumber, -1);
      EXPECT_EQ(d->present, 1);
      EXPECT_EQ(d->status, 0u);
      EXPECT_EQ(d->connectResult, 0);
      EXPECT_EQ(d->headKind, 2);
      EXPECT_EQ(d->cameraId, 7);
    }
    EXPECT_TRUE(v6.pairs.empty());
  }
  const CZeloV5Device none;
  EXPECT_EQ(none.headKind, 1);
  EXPECT_EQ(none.headNumber, -1);
  EXPECT_EQ(none.present, 1);
}

TEST(ZeloConnectParamRecord, DeviceTypeCopiesAndRange) {
  EXPECT_EQ(ZeloConnectParam("wk3a", 1, 2, 3, 4, true, {}).deviceType, "wk3a");
  EXPECT_EQ(ZeloConnectParam("wk3ab", 1, 2, 3, 4, true, {}).deviceType, "wk3a");
  EXPECT_EQ(ZeloConnectParam("", 1, 2, 3, 4, true, {}).deviceType, "");

  ZeloConnectParam found("qv5 ", 9, 10, 11, 12, true, {4, 0, 0, 0, 2});
  EXPECT_EQ(found.node, -1);
  EXPECT_EQ(found.valueKinds, 0u);
  EXPECT_EQ(found.mac, std::string(6, '\0'));
  found.range.begin = 0;
  found.range.end = -1;
  found.timeStamp = 12345;
  const ZeloConnectParam copy(found);  // the whole range is valid
  EXPECT_EQ(copy.timeStamp, 12345u);   // the source's stamp, not the copying time
  EXPECT_EQ(copy.heads, found.heads);
  EXPECT_EQ(copy.livePort, 12);

  found.range.begin = 5;
  found.range.end = 4;
  EXPECT_THROW(ZeloConnectParam{found}, ZeloRange<long>::illegal);
  ZeloConnectParam assigned("x", 0, 0, 0, 0, false, {});
  assigned = found;  // assignment copies without the check
  EXPECT_EQ(assigned.range.begin, 5);

  const CSaveData save;
  EXPECT_EQ(save.head, -1);
  EXPECT_EQ(save.size, 0u);
  EXPECT_EQ(save.buffer, nullptr);
}

}  // namespace
}  // namespace pelmora
