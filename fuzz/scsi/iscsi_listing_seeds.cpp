// Seeds: listings as open-iscsi prints them, and an initiator-name file.
#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {TextSeed("node-list", "10.0.0.12:3260,1 iqn.2020-01.jp.tormavex:cam12\n"
                                "10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1\n"),
          TextSeed("session-list", "tcp: [3] 10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1 (non-flash)\n"),
          TextSeed("initiator-file", "## generated\nInitiatorName=iqn.1993-08.org.debian:01:abcdef\n")};
}

}  // namespace fuzz
