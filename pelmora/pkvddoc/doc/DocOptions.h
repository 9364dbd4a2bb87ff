#pragma once
// The application's options as the recorded-file document's operations read them: those of the
// document manager, or none while no manager exists (tools and tests without one).

#include "pelmora/docview/DocManager.h"

namespace pelmora {

inline AppOptions* PkvdDocOptions() {
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

}  // namespace pelmora
