#include "pelmora/shell/ShellServices.h"

#include <algorithm>
#include <utility>

namespace pelmora {

void DocTemplateRegistry::Add(DocTemplate tmpl) {
  auto it = std::find_if(templates_.begin(), templates_.end(),
                         [&](const DocTemplate& t) { return t.index == tmpl.index; });
  if (it != templates_.end()) {
    *it = std::move(tmpl);
  } else {
    templates_.push_back(std::move(tmpl));
  }
}

const DocTemplate* DocTemplateRegistry::Get(int index) const {
  for (const auto& t : templates_) {
    if (t.index == index) return &t;
  }
  return nullptr;
}

void ShellServices::WhenMainFrameCreated(std::function<void(CMainFrame&)> step) {
  mainFrameCreated = [previous = std::move(mainFrameCreated), step = std::move(step)](CMainFrame& frame) {
    if (previous) previous(frame);
    if (step) step(frame);
  };
}

void ShellServices::AddCameraBarHosts(std::function<void(ZeloBarHosts&)> extend) {
  extendCameraBarHosts = [previous = std::move(extendCameraBarHosts), extend = std::move(extend)](ZeloBarHosts& hosts) {
    if (previous) previous(hosts);
    if (extend) extend(hosts);
  };
}

ShellServices& shellServices() {
  static ShellServices services;
  return services;
}

}  // namespace pelmora
