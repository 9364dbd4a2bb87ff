#include "findkelv/ConfigExchange.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "findkelv/DeviceIdentity.h"
#include "platform/net/SyncSocket.h"
#include "v3link/Token.h"

namespace findkelv {

namespace {
constexpr uint8_t kConfigTokenType = 7;

std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The payload length of a received head, or nothing when the head is refused.
std::optional<uint32_t> AcceptedPayloadLength(const v3link::CTokenHead& head) {
  try {
    const uint32_t length = head.CheckReceived(kConfigReplyCapacity);
    if (head.SubCode() != kConfigSelector) return std::nullopt;
    return length;
  } catch (const v3link::CTokenHead::XTagCheck&) {
  } catch (const v3link::CTokenHead::XLengthCheck&) {
  } catch (const v3link::CTokenHead::XValidLenCheck&) {
  } catch (const v3link::CTokenHead::XTokenTypeCheck&) {
  } catch (const v3link::CTokenHead::XCapacityCheck&) {
  }
  return std::nullopt;
}

}  // namespace

ConfigReply ParseConfigurationReply(const uint8_t* frame, std::size_t size, std::vector<uint8_t>& payload) {
  payload.clear();
  v3link::CTokenHead head;
  if (size < v3link::kTokenHeadSize) return ConfigReply::kInvalid;
  std::memcpy(head.Bytes(), frame, v3link::kTokenHeadSize);
  const std::optional<uint32_t> length = AcceptedPayloadLength(head);
  if (!length || size - v3link::kTokenHeadSize < *length) return ConfigReply::kInvalid;
  payload.assign(frame + v3link::kTokenHeadSize, frame + v3link::kTokenHeadSize + *length);
  return ConfigReply::kValid;
}

std::array<uint8_t, 32> ConfigurationRequest() {
  v3link::CTokenHead head(v3link::CTcpTokenDevCtrl(kConfigTokenType, 0), kConfigSelector);
  // The largest reply payload this side accepts.
  head.SetDataSize(kConfigReplyCapacity);
  std::array<uint8_t, 32> bytes{};
  std::memcpy(bytes.data(), head.Bytes(), bytes.size());
  return bytes;
}

ConfigReply QueryConfiguration(const std::string& address, uint16_t port, std::vector<uint8_t>& payload) {
  payload.clear();
  platform::net::CReadWriteSocket socket;
  socket.m_dwConnectTimeout = kConfigConnectTimeoutMs;
  socket.m_dwRecvTimeout = kConfigReplyTimeoutMs;
  if (!socket.Connect(0, Trimmed(address), port)) return ConfigReply::kRefused;
  const std::array<uint8_t, 32> request = ConfigurationRequest();
  ConfigReply result = ConfigReply::kInvalid;
  int error = 0;
  v3link::CTokenHead head;
  if (socket.Send(request.data(), request.size()) == request.size() &&
      socket.Receive(head.Bytes(), request.size(), error) == request.size()) {
    if (const std::optional<uint32_t> length = AcceptedPayloadLength(head)) {
      payload.resize(*length);
      if (socket.Receive(payload.data(), *length, error) == *length) result = ConfigReply::kValid;
    }
  }
  socket.Close(false);
  if (result != ConfigReply::kValid) payload.clear();
  return result;
}

void CheckAddress(CFindListDlg& dlg, const std::string& address, uint16_t port) {
  if (dlg.TableFormOf() != CFindListDlg::kExtendedTable) return;
  std::vector<uint8_t> payload;
  const ConfigReply reply = QueryConfiguration(address, port, payload);
  if (reply == ConfigReply::kRefused) return;
  for (FindEntry& entry : dlg.Entries()) {
    if (dlg.AddressOf(entry) != address) continue;
    auto& record = *static_cast<FindDeviceEx*>(entry.record);
    if (reply == ConfigReply::kValid) IdentifyFromPayload(record, payload.data(), payload.size());
    else record.status = kStatusBadConfig;
  }
}

}  // namespace findkelv
