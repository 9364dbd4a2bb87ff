#include "fcdl/FindSection.h"

#include <algorithm>

namespace fcdl {

SectionDirectory::const_iterator FindSection(const SectionDirectory& directory, uint32_t tag) {
  return std::find_if(directory.begin(), directory.end(),
                      [tag](const SectionEntry& e) { return e.tag == tag; });
}

}  // namespace fcdl
