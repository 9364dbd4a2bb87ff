#include "zelov56/IF2TT/TtCmdAllManage.h"

#include <algorithm>

#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {
bool Open(int32_t status) { return status == -1 || status == -2 || status == -3; }
}  // namespace

bool CTtCmdAllManage::AllAnswered() const {
  return std::none_of(begin(), end(), [](const ZeloFuncParam& e) { return Open(e.nStatus); });
}

bool CTtCmdAllManage::AnyTimedOut() const {
  return std::any_of(begin(), end(), [](const ZeloFuncParam& e) { return e.nStatus == 7; });
}

bool CTtCmdAllManage::AnyFailed() const {
  return std::any_of(begin(), end(), [](const ZeloFuncParam& e) {
    return e.nStatus == 4 || e.nStatus == 7 || e.nStatus == 10 || e.nStatus == 11;
  });
}

bool CTtCmdAllManage::GetAnswer(int32_t id, ZeloFuncParam& out) const {
  for (const ZeloFuncParam& e : *this)
    if (e.nParamID == id) {
      if (e.nStatus != 0) return false;
      out = e;
      return true;
    }
  return false;
}

void CTtCmdAllManage::AddUnique(const ZeloFuncParam& value) {
  if (std::none_of(begin(), end(), [&](const ZeloFuncParam& e) { return e.nParamID == value.nParamID; }))
    push_back(value);
}

ZeloFuncParam CTtCmdAllManage::Inquiry(int32_t id, const NextNumber& next, int32_t arg) {
  ZeloFuncParamS entry(id, "", -1, next());
  if (arg != -1) entry.nArg = static_cast<int16_t>(arg);
  return entry;
}

void CTtCmdAllManage::AddInquiry(int32_t id, const NextNumber& next, int32_t arg) {
  if (std::any_of(begin(), end(), [&](const ZeloFuncParam& e) { return e.nParamID == id; })) return;
  push_back(Inquiry(id, next, arg));
}

void CTtCmdAllManage::AddInquiryAlways(int32_t id, const NextNumber& next, int32_t arg) {
  push_back(Inquiry(id, next, arg));
}

bool CTtCmdAllManage::CheckTimeouts(uint32_t timeoutMs, std::vector<ZeloFuncParam>& expired) {
  const uint32_t now = GetTickCount();
  bool none = true;
  for (ZeloFuncParam& e : *this)
    if (Open(e.nStatus) && e.dwTime != 0 && now - e.dwTime > timeoutMs) {
      e.nStatus = 7;
      expired.push_back(e);
      none = false;
    }
  return none;
}

bool CTtCmdAllManage::Collect(int32_t id, std::vector<ZeloFuncParam>& out) const {
  bool any = false;
  for (const ZeloFuncParam& e : *this)
    if (e.nParamID == id && e.nStatus == 0) {
      out.push_back(e);
      any = true;
    }
  return any;
}

}  // namespace zelov56
