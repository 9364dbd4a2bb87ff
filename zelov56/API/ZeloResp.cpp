#include "zelov56/API/ZeloResp.h"

#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

using ulvo::DebugOutput;

void FreeLiveBlock(ZeloFuncParam& record) {
  delete static_cast<LiveInfoBlock*>(record.pData);
  record.pData = nullptr;
}

RespMessageQueue::~RespMessageQueue() {
  std::lock_guard guard(Lock());
  for (auto& entry : *this)
    if (entry.second.nKind == kRespLiveImage) FreeLiveBlock(entry.second);
}

bool RespMessageQueue::ReplaceQueued(const ZeloRespParam& record) {
  std::lock_guard guard(Lock());
  for (auto& entry : *this) {
    ZeloRespParam& queued = entry.second;
    if (queued.nNode == record.nNode && queued.nKind == record.nKind &&
        queued.nStatus == record.nStatus) {
      if (queued.nKind == kRespLiveImage) FreeLiveBlock(queued);
      queued = record;
      return true;
    }
  }
  return false;
}

// ---- handler ----

CZeloRespHandler::CZeloRespHandler(IZeloEventTarget* target, CZeloThreadManager* manager)
    : target_(target), manager_(manager) {
  waitSet.Add(queue.handle);
  waitSet.Add(stopEvent.handle);
}

uint32_t CZeloRespHandler::Run() {
  startEvent.Set();
  while (!terminate) {
    const uint32_t result = waitSet.Wait(false, waitTimeout);
    if (result == ulvo::WAIT_OBJECT_0 + 1) {
      terminate = true;
    } else if (result == ulvo::WAIT_OBJECT_0) {
      ZeloRespParam record;
      while (queue.Pop(record)) Handle(record);
    }
  }
  return 0;
}

void CZeloRespHandler::HandleNotice(ZeloRespParam& r) {
  switch (r.nStatus) {
    case kNoticeSyncNotStabled:
      DebugOutput("FireSyncNotStabled.\n");
      target_->OnSyncNotStabled();
      break;
    case kNoticeArmStarted:
      DebugOutput("FireArmStarted.\n");
      target_->OnArmStarted();
      break;
    case kNoticeRecStarted:
      DebugOutput("FireRecStarted.\n");
      target_->OnRecStarted();
      break;
    case kNoticeRecEnded:
      DebugOutput("FireRecEnded.\n");
      target_->OnRecEnded();
      break;
    case kNoticeParameterChanged:
      if (r.nParamID == 4007 || r.nParamID < 3999) {
        DebugOutput("FireParameterChanged. Iid[%d]\n", r.nParamID);
        target_->OnParameterChanged(r.nParamID, r.strValue);
      }
      break;
    case kNoticeFrameChanged:
      if (r.nParamID == 3001) {
        DebugOutput("FireFrameChanged. seg[%d] frm[%d]\n", r.nArg, r.lValue);
        target_->OnFrameChanged(r.nArg, r.lValue);
      }
      break;
    case kNoticeWarning:
      DebugOutput("FireDrpWarning. code[%d] msg[%s]\n", r.nArg, r.strValue.c_str());
      target_->OnDrpWarning(r.nArg, r.strValue);
      break;
    case kNoticeError:
      DebugOutput("FireDrpError. type[%d] err[%d] msg[%s]\n", r.sValue, r.lValue,
                  r.strValue.c_str());
      target_->OnDrpError(r.sValue, r.lValue, r.strValue);
      break;
    case kNoticeSyncStarted:
      DebugOutput("FireSyncStarted. sts[%d]\n", r.lValue);
      target_->OnSyncStarted(r.lValue);
      break;
    case kNoticeAttentionInqEnd:
      DebugOutput("FireAttentionInqEnd(%d).\n", r.nParamID);
      target_->OnAttentionInqEnd(r.nParamID);
      break;
    case kNoticeAuxTunnel:
      DebugOutput("OnFireAuxtnl. code[%d] msg[%s]\n", r.nArg, r.strValue.c_str());
      target_->OnAuxTunnel(r.nArg, r.strValue);
      break;
    default:
      break;  // 10011 and unknown codes raise nothing
  }
}

void CZeloRespHandler::HandleTransfer(ZeloRespParam& r) {
  // The record carries the recording-data channel's block record and the data offset in it.
  auto* block = static_cast<ZeloFuncParam*>(r.pData);
  uint8_t* address = manager_ ? manager_->ImcBlockAddress(block, r.lValue) : nullptr;
  const uint32_t size = static_cast<uint32_t>(r.llValue & 0xFFFFFFFFu);
  const bool requested = manager_ && manager_->RequestNextBlock();
  target_->OnTransfered(r.nCamHead, address, size);
  DebugOutput("CZeloResp::OnFireTransfered. CamHead[%d] Size[%u]\n", r.nCamHead, size);
  if (manager_) {
    manager_->ReturnImcRecord(block);
    if (!requested) manager_->RequestNextBlock();
  }
}

void CZeloRespHandler::Handle(ZeloRespParam& r) {
  switch (r.nKind) {
    case kRespConnected:
      DebugOutput("FireConnected Status[%d]\n", r.nStatus);
      target_->OnConnected(static_cast<int16_t>(r.nStatus));
      break;
    case kRespDisconnected:
      DebugOutput("FireDisconnected Status[%d]\n", r.nStatus);
      target_->OnDisconnected(static_cast<int16_t>(r.nStatus));
      break;
    case kRespCommandEnd:
    case kRespInquiryEnd:
      DebugOutput("FireCommandEnd ID[%d] Status[%d]\n", static_cast<int16_t>(r.nParamID),
                  static_cast<int16_t>(r.nStatus));
      target_->OnCommandEnd(static_cast<int16_t>(r.nParamID), static_cast<int16_t>(r.nStatus),
                            r.nSeqNo);
      break;
    case kRespNotice:
      HandleNotice(r);
      break;
    case kRespSaveStarted:
      DebugOutput("FireSaveStarted. Node[%d] Size[%lld]\n", r.nNode,
                  static_cast<long long>(r.llValue));
      target_->OnSaveStarted(r.llValue);
      break;
    case kRespSaving:
      if (target_->GetSaveMethod() == 1) {
        HandleTransfer(r);
      } else {
        target_->OnSaving(r.llValue);
        DebugOutput("CZeloResp::Saving. Node[%d] Size[%lld]\n", r.nNode,
                    static_cast<long long>(r.llValue));
      }
      break;
    case kRespSaveEnd:
      DebugOutput("CZeloResp::SaveEnd. Node[%d]\n", r.nNode);
      target_->OnSaveEnd();
      break;
    case kRespLiveStarted:
      DebugOutput("CZeloResp::LiveStart. Node[%d]\n", r.nNode);
      break;
    case kRespLiveImage: {
      auto* block = static_cast<LiveInfoBlock*>(r.pData);
      r.pData = nullptr;
      if (block) {
        const std::string text = block->LiveDataText();
        // The block goes now; its image stays until the event has returned.
        std::vector<uint8_t> image = std::move(block->image);
        delete block;
        target_->OnLiveRedraw(text, image.empty() ? nullptr : image.data());
      }
      break;
    }
    case kRespLiveEnded:
      DebugOutput("CZeloResp::LiveEnd. Node[%d]\n", r.nNode);
      break;
    case kRespInqAllEnd:
      DebugOutput("FireInqAllEnd. status[%d]\n", r.nStatus);
      target_->OnInqAllEnd(static_cast<int16_t>(r.nStatus));
      break;
    case kRespFcStart:
      target_->OnFcStart(r.lValue);
      break;
    case kRespFcIng:
      target_->OnFcIng(r.strValue);
      break;
    case kRespFcEnd:
      target_->OnFcEnd();
      break;
    case kRespFcPtrate:
      target_->OnFcPtrate(r.pData);  // the converter's record: never freed here
      break;
    default:
      break;  // an unknown kind is dropped
  }
}

// ---- thread ----

CZeloResp::CZeloResp(IZeloEventTarget* target, CZeloThreadManager* manager)
    : MyThread(&handlerObject, "RespCtrl", ulvo::CREATE_SUSPENDED),
      handlerObject(target, manager) {}

CZeloResp::~CZeloResp() = default;

void CZeloResp::Run() {
  if (ulvo::ResumeThread(handle) == 0xFFFFFFFFu)
    throw ulvoException("Threads/ZeloThManage", __LINE__, -1, errno, "cannot resume thread");
  ulvo::WaitForSingleObject(handlerObject.startEvent.handle, ulvo::INFINITE);
}

void CZeloResp::StopAndWait() {
  handlerObject.stopEvent.Set();
  ulvo::WaitForSingleObject(handle, ulvo::INFINITE);
}

void CZeloResp::PostResponse(const ZeloRespParam& record) {
  const bool coalesce = record.nKind == kRespLiveImage ||
                        (record.nKind == kRespNotice && record.nStatus == kNoticeFrameChanged);
  if (coalesce && handlerObject.queue.ReplaceQueued(record)) return;
  handlerObject.queue.Post(record, 5, true, false);
}

}  // namespace zelov56
