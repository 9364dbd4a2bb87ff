// The frame slider wrapper: members reach the control by dispatch id; a failing member raises
// to the caller, except SetEventFrameList, which answers false.
#include <gtest/gtest.h>

#include <string>

#include "pelmora/docview/Sliveron.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/object.h"
#include "sliveron/SliveronIds.h"

namespace pelmora {
namespace {

namespace com = platform::com;

// A control that keeps its frame range and refuses every event list.
class RefusingControl : public com::DispatchObject<RefusingControl, com::IDispatch> {
 public:
  static const com::DispatchTable<RefusingControl>& members() {
    static const auto table =
        com::DispatchTable<RefusingControl>()
            .methodRet(sliveron::DISPID_SetFrameRange, "SetFrameRange", &RefusingControl::SetFrameRange)
            .methodRet(sliveron::DISPID_GetRange, "GetRange", &RefusingControl::GetRange)
            .propGet(sliveron::DISPID_BegFrame, "BegFrame", &RefusingControl::GetBegFrame)
            .methodRet(sliveron::DISPID_SetEventFrameList, "SetEventFrameList", &RefusingControl::Refuse)
            .methodRet(sliveron::DISPID_SetEventFrameList2, "SetEventFrameList2", &RefusingControl::Refuse);
    return table;
  }
  com::HRESULT SetFrameRange(int32_t begin, int32_t end, bool* result) {
    begin_ = begin;
    end_ = end;
    *result = true;
    return com::S_OK;
  }
  com::HRESULT GetRange(int32_t* begin, int32_t* end, bool* result) {
    *begin = begin_;
    *end = end_;
    *result = true;
    return com::S_OK;
  }
  com::HRESULT GetBegFrame(int32_t* value) {
    *value = begin_;
    return com::S_OK;
  }
  com::HRESULT Refuse(const std::string&, bool*) { return com::E_FAIL; }

 private:
  int32_t begin_ = 0;
  int32_t end_ = -1;
};

TEST(Sliveron, RangesPassThroughAndOnlyTheEventListSwallowsFailures) {
  auto control = com::makeObject<RefusingControl>();
  auto slider = CSliveron::Attach(com::ComPtr<com::IDispatch>(control.get()));
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->SetFrameRange(-20, 480));
  int32_t begin = 0, end = 0;
  EXPECT_TRUE(slider->GetRange(begin, end));
  EXPECT_EQ(begin, -20);
  EXPECT_EQ(end, 480);

  EXPECT_FALSE(slider->SetEventFrameList("1/0 12 34"));
  EXPECT_THROW(slider->SetEventFrameList2("1/0 12 34"), com::ComException);
  EXPECT_THROW(slider->GetCurrentFrame(), com::ComException);  // a member the control lacks
  EXPECT_EQ(CSliveron::Attach(nullptr), nullptr);
}

}  // namespace
}  // namespace pelmora
