#pragma once
// A V3 camera stand-in started on a loopback address of its own (127.<net>.x.y), so that several
// cameras and several test programs can run at once without sharing a port.

#include <arpa/inet.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {

struct LoopbackCamera {
  std::unique_ptr<v3cam::V3Camera> camera;  // null when no address could be taken
  std::string address;
};

// `net` is the second octet of the addresses tried; `prepare` adjusts the stand-in's options.
inline LoopbackCamera StartLoopbackCamera(uint8_t net,
                                          const std::function<void(v3cam::Options&)>& prepare = {}) {
  static std::mt19937 random(std::random_device{}());
  LoopbackCamera c;
  for (int attempt = 0; attempt < 50 && !c.camera; ++attempt) {
    v3cam::Options options;
    options.address = 0x7F000000u | (uint32_t{net} << 16) | (random() % 0xFFFE + 1);
    options.ttdbFolder = TestEnv::TtdbFolder();
    if (prepare) prepare(options);
    c.camera = std::make_unique<v3cam::V3Camera>(options);
    if (!c.camera->Start()) c.camera.reset();
  }
  if (c.camera) {
    in_addr a{};
    a.s_addr = htonl(c.camera->Settings().address);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, text, sizeof text);
    c.address = text;
  }
  return c;
}

}  // namespace zeloax3::testing
