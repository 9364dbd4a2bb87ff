// The QV kinds of templates 1 to 4 and their registration.

#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"

#include <array>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5OptionLinks.h"
#include "pelmora/docview/DocManager.h"

namespace pelmora {

namespace {

constexpr int kV5tFirstIndex = kTmplZeloV5;
constexpr int kV5tLastIndex = kTmplQV2;

std::array<DocKind, kV5tLastIndex - kV5tFirstIndex + 1>& V5tKinds() {
  static std::array<DocKind, kV5tLastIndex - kV5tFirstIndex + 1> kinds = [] {
    std::array<DocKind, kV5tLastIndex - kV5tFirstIndex + 1> made;
    made[0].createDocument = [] { return std::make_unique<CZeloV5Doc>(); };
    made[0].createFrame = [] { return new CZeloV5ChildFrame(); };
    return made;
  }();
  return kinds;
}

}  // namespace

DocKind& ZeloV5TemplateKind(int index) {
  static DocKind none;
  if (index < kV5tFirstIndex || index > kV5tLastIndex) {
    none = DocKind{};
    return none;
  }
  return V5tKinds()[static_cast<size_t>(index - kV5tFirstIndex)];
}

bool RegisterZeloV5Documents(CDocManager& manager) {
  InstallZeloV5FrameHosts();
  InstallZeloV5OptionHooks();
  bool joined = false;
  for (int index = kV5tFirstIndex; index <= kV5tLastIndex; ++index) {
    const DocKind& kind = ZeloV5TemplateKind(index);
    if (!kind) continue;
    const bool ok = manager.SetDocumentKind(index, kind);
    if (index == kV5tFirstIndex) joined = ok;
  }
  return joined;
}

}  // namespace pelmora
