#include "ulvolib/Utility/CLockSection.h"

#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {

void CLockSection::Init() {
  if (initialised == 1) return;
  section.emplace();
  initialised = 1;
}

void CLockSection::Delete() {
  if (initialised != 1) return;
  section.reset();
  initialised = 0;
}

void CLockSection::Enter() {
  if (initialised != 1) {
    throw ulvoException(__FILE__, __LINE__, 0, 0, "CLockSection : not initialised");
  }
  section->lock();
}

void CLockSection::Leave() {
  if (initialised != 1) {
    throw ulvoException(__FILE__, __LINE__, 0, 0, "CLockSection : not initialised");
  }
  section->unlock();
}

}  // namespace ulvo
