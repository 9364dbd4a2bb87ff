#pragma once
// ULVO_NO_CLONES is defined where functions must not be built in several forms for the
// processors (target_clones, the right one chosen when the library loads): under the address
// sanitizer, which does not take the clones.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ULVO_NO_CLONES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ULVO_NO_CLONES)
#define ULVO_NO_CLONES
#endif
