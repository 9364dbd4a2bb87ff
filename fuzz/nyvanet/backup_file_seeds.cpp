// Backup files as Nyvanet writes them: two tuned adapters with the system's MTUs and an MTU
// override, one adapter whose system MTU is unknown, and a file with more entries than it holds.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {TextSeed("two_adapters.ini",
                   "[PROGRAM]\r\nENTRY=2\r\n[NIC1]\r\nMAC_ADDRESS=00-1A-2B-3C-4D-5E\r\nBCKUP_VAL=-1\r\nBCKUP_MTU=-1\r\n"
                   "SYSTEM_MTU=1500\r\nMTU=9000\r\n[NIC2]\r\nMAC_ADDRESS=00-1A-2B-3C-4D-5F\r\nBCKUP_VAL=2\r\n"
                   "BCKUP_MTU=4000\r\nSYSTEM_MTU=1492\r\n"),
          TextSeed("unknown_system_mtu.ini",
                   "[PROGRAM]\nENTRY=1\n[NIC1]\nMAC_ADDRESS=00-1A-2B-3C-4D-5E\nBCKUP_VAL=0\nBCKUP_MTU=1500\n"),
          TextSeed("entries_beyond.ini", "[PROGRAM]\nENTRY=99999\n[NIC1]\nMAC_ADDRESS=aa\nSYSTEM_MTU=576\n")};
}
