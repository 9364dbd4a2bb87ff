// Feeds arbitrary bytes as a received token head (the first four bytes give the buffer the
// payload is to be read into): a head that passes the checks must describe a payload that fits
// that buffer and lies behind the 32 bytes read as the head.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "v3link/BigEndian.h"
#include "v3link/Token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 + v3link::kTokenHeadSize) return 0;
  const uint32_t capacity = v3link::ReadBe32(data) & 0xFFFFF;
  v3link::CTcpToken token;
  std::memcpy(token.head.Bytes(), data + 4, v3link::kTokenHeadSize);
  try {
    const uint32_t payload = token.head.CheckReceived(capacity);
    if (payload > capacity || token.head.Length() < v3link::kTokenHeadSize ||
        payload != token.head.Length() - v3link::kTokenHeadSize ||
        token.head.ValidLen() > token.head.Length() || !token.head.HasTag())
      std::abort();
  } catch (const v3link::CTokenHead::XTagCheck&) {
  } catch (const v3link::CTokenHead::XLengthCheck&) {
  } catch (const v3link::CTokenHead::XValidLenCheck&) {
  } catch (const v3link::CTokenHead::XTokenTypeCheck&) {
  } catch (const v3link::CTokenHead::XCapacityCheck&) {
  }
  return 0;
}
