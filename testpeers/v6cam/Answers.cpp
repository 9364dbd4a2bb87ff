#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {

bool V6Camera::Answer(int channel, const std::vector<uint8_t>& request,
                      std::vector<uint8_t>& reply) {
  if (channel == 0 && !options_.ttdbFolder.empty()) {
    const std::string text = tt.Answer(std::string(request.begin(), request.end()), faults.refuse);
    if (text.empty()) return false;
    reply.assign(text.begin(), text.end());
    return true;
  }
  // Without tables (and on the data channels until they speak their protocols) every request
  // is answered with its own bytes.
  reply = request;
  return true;
}

}  // namespace v6cam
