#include "pelmora/camparam/PropertyDebug.h"

#include <atomic>

namespace pelmora {

namespace {

std::atomic<int> g_propertyDebug{0};

}  // namespace

void SetCamPropertyDebug(int value) { g_propertyDebug.store(value); }
int GetCamPropertyDebug() { return g_propertyDebug.load(); }

}  // namespace pelmora
