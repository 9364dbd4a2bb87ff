#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {

bool V6Camera::Answer(int channel, const std::vector<uint8_t>& request,
                      std::vector<uint8_t>& reply) {
  // Every request is answered with its own bytes until the channels learn their protocols.
  (void)channel;
  reply = request;
  return true;
}

}  // namespace v6cam
