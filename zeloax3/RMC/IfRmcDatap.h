#pragma once
// The item of the command channel's send and receive rings, shared with the packet channel:
// a node number and one tt text. The command channel takes a send item, writes a command line
// into it and posts it to "DATAP" (1050); the packet channel gives it back once the line is in a
// packet list. The packet channel takes a receive item for every reply text and posts it to
// "RMC" (1043); the command channel gives it back when the reply is handled. Taking and giving
// back are atomic (the ring's own lock): the two channels run on their own threads.

#include <cstdint>
#include <string>

#include "ulvolib/Utility/RingBuffer.h"

namespace zeloax3 {

struct CIfRmcDatap {
  std::int32_t node = 0;
  std::string text;
};

using CRmcDatapRing = ulvo::CRingBuffer<CIfRmcDatap>;

}  // namespace zeloax3
