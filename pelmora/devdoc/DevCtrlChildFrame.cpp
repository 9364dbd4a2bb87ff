// CDevCtrlChildFrame: construction, the parameter-hook table and the frame's message map.

#include "pelmora/devdoc/DevCtrlChildFrame.h"

#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

DevFrameHosts& CurrentDevFrameHosts() {
  static DevFrameHosts hosts;
  return hosts;
}

bool CParamHookMap::Insert(uint16_t id, Hook pre, Hook post) {
  return entries_.emplace(id, Entry{std::move(pre), std::move(post)}).second;
}

bool CParamHookMap::Remove(uint16_t id) { return entries_.erase(id) != 0; }

const CParamHookMap::Entry* CParamHookMap::Find(uint16_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

FrameMessageArgs UnpackFrameMessage(platform::window::WPARAM wParam, platform::window::LPARAM lParam) {
  FrameMessageArgs args;
  args.node = static_cast<uint16_t>(wParam & 0xFFFF);
  args.value = static_cast<int32_t>(lParam);
  return args;
}

void PackFrameMessage(const FrameMessageArgs& args, platform::window::WPARAM& wParam,
                      platform::window::LPARAM& lParam) {
  wParam = static_cast<platform::window::WPARAM>(args.node);
  lParam = static_cast<platform::window::LPARAM>(args.value);
}

CDevCtrlChildFrame::CDevCtrlChildFrame(QWidget* parent) : CLuvexChildFrame(parent) {}

CDevCtrlChildFrame::~CDevCtrlChildFrame() = default;

int CDevCtrlChildFrame::OnCreate(CCreateContext& context) {
  if (CLuvexChildFrame::OnCreate(context) == -1) return -1;
  m_pParamHooks = std::make_unique<CParamHookMap>();
  RegisterParamHandlers();
  return 0;
}

CDevCtlDoc* CDevCtrlChildFrame::GetDevDoc() const {
  return dynamic_cast<CDevCtlDoc*>(GetActiveDocument());
}

}  // namespace pelmora
