#include "lkb/core/PPRegistry.h"

namespace lkb {

namespace reg = platform::registry;

reg::Status openLkbKey(std::string_view key, bool create, reg::Key& out) {
  if (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  if (create) return reg::createKey(reg::Root::LocalMachine, key, out);
  const reg::Status st = reg::openKey(reg::Root::LocalMachine, key, reg::Access::ReadWrite, out);
  if (st != reg::kAccessDenied) return st;
  return reg::openKey(reg::Root::LocalMachine, key, reg::Access::Read, out);
}

namespace {
std::string reason(reg::Status st) { return reg::statusText(st); }

reg::Status readInt(const reg::Key& key, std::string_view name, int32_t& out) {
  uint32_t v = 0;
  const reg::Status st = key.getDword(name, v);
  if (st == reg::kSuccess) out = static_cast<int32_t>(v);
  return st;
}
}  // namespace

bool readRegistry(TPPRegistry& s, const RegistryMessage& show, const RegistryTexts& texts) {
  reg::Key key;
  if (openLkbKey(kRegistryKey, false, key) != reg::kSuccess) {
    if (show) show(texts.cannotRead + std::string(kRegistryKey));
    return false;
  }
  std::string dir;
  reg::Status st = key.getString("Defdir", dir);
  if (st == reg::kSuccess) s.Defdir = dir;
  if (st == reg::kSuccess) st = readInt(key, "LastLoad", s.LastLoad);
  if (st == reg::kSuccess) st = readInt(key, "GSpeed", s.GSpeed);
  if (st == reg::kSuccess) st = readInt(key, "LineClrIdx", s.LineClrIdx);
  if (st == reg::kSuccess) st = readInt(key, "PointClrIdx", s.PointClrIdx);
  if (st != reg::kSuccess) {
    if (show) show(texts.unableToRead + reason(st));
    return false;
  }
  int32_t skip = 0;
  const reg::Status skipRead = readInt(key, "SkipFrames", skip);
  if (skipRead == reg::kSuccess) {
    s.SkipFrames = skip != 0 ? 1 : 0;
  } else if (skipRead != reg::kFileNotFound) {
    if (show) show(texts.unableToRead + reason(skipRead));
    return false;
  }
  return true;
}

bool writeRegistry(const TPPRegistry& s, const RegistryMessage& show,
                   const RegistryTexts& texts) {
  reg::Key key;
  reg::Status opened = openLkbKey(kRegistryKey, false, key);
  // No installer makes the key here: the first write makes it, so that the next start reads
  // the settings instead of telling again that they are missing.
  if (opened == reg::kFileNotFound) opened = openLkbKey(kRegistryKey, true, key);
  if (opened != reg::kSuccess) return false;
  reg::Status st = key.setString("Defdir", s.Defdir);
  if (st == reg::kSuccess) st = key.setDword("LastLoad", static_cast<uint32_t>(s.LastLoad));
  if (st == reg::kSuccess) st = key.setDword("GSpeed", static_cast<uint32_t>(s.GSpeed));
  if (st == reg::kSuccess) st = key.setDword("LineClrIdx", static_cast<uint32_t>(s.LineClrIdx));
  if (st == reg::kSuccess) st = key.setDword("PointClrIdx", static_cast<uint32_t>(s.PointClrIdx));
  if (st == reg::kSuccess) st = key.setDword("SkipFrames", s.SkipFrames != 0 ? 1u : 0u);
  if (st != reg::kSuccess) {
    if (show) show(texts.unableToWrite + reason(st));
    return false;
  }
  return true;
}

int pkvdMaxOpenCount() {
  reg::Key key;
  if (reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", reg::Access::Read, key) !=
      reg::kSuccess)
    return kDefaultMaxOpenCount;
  uint32_t v = 0;
  if (key.getDword("MaxOpenCount", v) != reg::kSuccess || static_cast<int32_t>(v) <= 0)
    return kDefaultMaxOpenCount;
  return static_cast<int>(v);
}

}  // namespace lkb
