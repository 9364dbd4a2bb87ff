#include "pelmora/shell/ShellServices.h"

#include <algorithm>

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

ShellServices& shellServices() {
  static ShellServices services;
  return services;
}

}  // namespace pelmora
