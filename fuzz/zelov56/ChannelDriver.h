#pragma once
// Drives a data channel of an idle node (IdleNode.h) the way its thread and the SIO thread
// would: messages go straight to the channel's state machine, and the SIO side connects,
// answers each request with the next packet of the input and reports the connection's end when
// the input ends. For harnesses that run a whole job of a channel on a camera's replies.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "zelov56/IMC/BdpParam.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace fuzz::zelonode {

// The input as packets, each a two-byte little-endian length and the packet's data.
struct PacketInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // The next packet; false when the input is spent.
  bool Next(const uint8_t*& start, size_t& length) {
    if (size - at < 2) return false;
    length = std::min<size_t>(data[at] | (size_t{data[at + 1]} << 8), size - at - 2);
    start = data + at + 2;
    at += 2 + length;
    return true;
  }
};

// What the channel's loop does with a message (without its trace line).
inline void Dispatch(zelov56::CVeyTTThread& thread, ulvo::CMsgObject m) {
  zelov56::CVeyTTHandler& h = *thread.handler;
  h.current = h.current->HandleEvent(h.EventOf(m), &m);
  h.currentName.store(h.current->name);
}

// Runs what the channel posted to itself; true when there was anything.
inline bool RunOwnQueue(zelov56::CVeyTTThread& thread) {
  bool any = false;
  ulvo::CMsgObject m;
  while (thread.handler->queue.Pop(m)) {
    Dispatch(thread, m);
    any = true;
  }
  return any;
}

// Plays the SIO thread for what the channel posted to it; true when there was anything.
inline bool AnswerAsSio(zelov56::CVeyTTThread& thread, PacketInput& input) {
  bool any = false;
  ulvo::CMsgObject m;
  ulvo::CMessageQueue& sio = *thread.channels.at("SIO");
  while (sio.Pop(m)) {
    any = true;
    if (m.id == 1001) {
      Dispatch(thread, ulvo::CMsgObject("SIO", 1002));
    } else if (m.id == 1022) {
      Dispatch(thread, ulvo::CMsgObject("SIO", 1023));
    } else if (m.id == 1027 || m.id == 1028) {
      auto* r = static_cast<zelov56::ZeloBdpParam*>(m.data);
      const uint8_t* packet = nullptr;
      size_t length = 0;
      if (!input.Next(packet, length) || length == 0) {
        Dispatch(thread, ulvo::CMsgObject("SIO", 1023));  // the camera closed the connection
        continue;
      }
      const size_t taken = std::min<size_t>(length, r->bufferSize);
      std::memcpy(r->buffer, packet, taken);
      r->receivedLength = static_cast<uint32_t>(taken);
      Dispatch(thread, ulvo::CMsgObject("SIO", 1029, 0, r));
    }
  }
  return any;
}

inline bool IsIdle(zelov56::CVeyTTThread& thread) { return thread.handler->current == &thread.handler->idle; }

}  // namespace fuzz::zelonode
