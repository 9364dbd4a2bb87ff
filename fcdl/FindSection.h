#pragma once
// The lookup of a section in a header buffer's directory.

#include <string_view>

#include "fcdl/HeaderLayout.h"

namespace fcdl {

// The first entry whose tag is `tag` (four letters), or the directory's end.
SectionDirectory::const_iterator FindSection(const SectionDirectory& directory, uint32_t tag);
inline SectionDirectory::const_iterator FindSection(const SectionDirectory& directory,
                                                    std::string_view tag) {
  return FindSection(directory, TagOf(tag));
}

}  // namespace fcdl
