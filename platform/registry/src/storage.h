#pragma once
// Reading and saving the files of the store.

#include <functional>

#include "platform/registry/src/tree.h"

namespace platform::registry::detail {

// Reads the current file of `root` into `tree` (an empty tree when there is no file yet).
// kRegistryCorrupt for a file that does not read back completely.
Status loadRoot(Root root, Node& tree);

// `change` returns this when it found nothing to change: modifyRoot then succeeds without
// saving.
inline constexpr Status kNothingToSave = -1;

// Reads, changes and saves one root under the store's exclusive lock, so that writers in
// other threads and processes never lose each other's changes. `change` returns kSuccess to
// have the tree saved; any other status is passed back and nothing is written.
Status modifyRoot(Root root, const std::function<Status(Node&)>& change);

}  // namespace platform::registry::detail
