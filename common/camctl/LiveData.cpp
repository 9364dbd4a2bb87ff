#include "common/camctl/LiveData.h"

#include <cstring>
#include <mutex>

#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

std::string CLiveData::GetField(int index) const {
  if (index < 0) return {};
  size_t begin = 0;
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',', begin);
    if (comma == std::string::npos) return {};
    begin = comma + 1;
  }
  const size_t end = text.find(',', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

CLiveDataBuff::CLiveDataBuff(const std::string& deviceText, uint16_t cameraId, size_t capacity)
    : capacity_(capacity) {
  m_entries.reserve(kSlots);
  m_frameBuffers.reserve(kSlots);
  for (size_t i = 0; i < kSlots; ++i) {
    auto item = std::make_unique<CLiveData>();
    item->deviceText = deviceText;
    item->cameraId = cameraId;
    item->text.reserve(kTextReserve);
    m_frameBuffers.push_back(std::make_unique_for_overwrite<uint8_t[]>(capacity));
    item->image = m_frameBuffers.back().get();
    m_entries.emplace_back(false, item.release());
  }
  m_writeSlot = Acquire();
  m_writeBuffer = m_writeSlot->image;
}

CLiveDataBuff::~CLiveDataBuff() {
  std::lock_guard guard(m_lock);
  Clear();
  m_frameBuffers.clear();
  m_writeSlot = nullptr;
  m_writeBuffer = nullptr;
  m_latest = nullptr;
}

void CLiveDataBuff::Put(const std::string& text, const void* image, size_t size) {
  std::lock_guard guard(m_lock);
  if (!m_writeSlot) return;
  if (image) {
    if (size > capacity_) {
      dropped_.fetch_add(1);
      ulvo::DebugOutput("CLiveDataBuff::Put: image of %zu bytes dropped (capacity %zu)\n", size,
                        capacity_);
      return;
    }
    std::memcpy(m_writeBuffer, image, size);
  }
  m_writeSlot->text.assign(text);
  m_latest = m_writeSlot;
}

CLiveData* CLiveDataBuff::TakeLatest(int32_t& ok) {
  std::lock_guard guard(m_lock);
  ok = 1;
  CLiveData* result = nullptr;
  if (!m_reading && m_latest) {
    m_reading = true;
    result = m_latest;
    m_latest = nullptr;
    m_writeSlot = Acquire();
    if (m_writeSlot)
      m_writeBuffer = m_writeSlot->image;
    else
      ok = 0;
  }
  return result;
}

void CLiveDataBuff::GiveBack(CLiveData* item) {
  std::lock_guard guard(m_lock);
  m_reading = false;
  Release(item);
  if (!m_writeSlot) {
    m_writeSlot = Acquire();
    if (m_writeSlot) m_writeBuffer = m_writeSlot->image;
  }
}

}  // namespace pelmora
