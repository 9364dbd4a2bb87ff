#include "pelmora/pkvdinfo/TrigTimeListText.h"

namespace pelmora {

int ParseTriggerTimes(std::string_view text, int mode, TriggerTimeTable& list) {
  return list.ParseTriggerTimes(text, mode);
}

int ParseEventTimes(std::string_view text, int mode, TriggerTimeTable& list) {
  return list.ParseEventTimes(text, mode);
}

}  // namespace pelmora
