#include "platform/com/registrar.h"

namespace platform::com {

namespace reg = platform::registry;

namespace {

std::string expand(std::string_view text, std::string_view modulePath) {
  static constexpr std::string_view kModule = "%MODULE%";
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t hit = text.find(kModule, pos);
    out.append(text.substr(pos, hit == std::string_view::npos ? hit : hit - pos));
    if (hit == std::string_view::npos) return out;
    out.append(modulePath);
    pos = hit + kModule.size();
  }
}

std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "\\" + name;
}

HRESULT writeEntry(reg::Root root, const std::string& parent, const RegistryEntry& e,
                   std::string_view modulePath) {
  const std::string path = join(parent, e.name);
  if (e.removal == KeyRemoval::ForceRemove) {
    const reg::Status s = reg::deleteKeyTree(root, path);
    if (s != reg::kSuccess && s != reg::kFileNotFound) return hresultFromStatus(s);
  }
  reg::Key key;
  if (const reg::Status s = reg::createKey(root, path, key); s != reg::kSuccess)
    return hresultFromStatus(s);
  if (e.defaultValue) {
    if (const reg::Status s = key.setString("", expand(*e.defaultValue, modulePath));
        s != reg::kSuccess)
      return hresultFromStatus(s);
  }
  for (const auto& [name, value] : e.values) {
    if (const reg::Status s = key.setString(name, expand(value, modulePath)); s != reg::kSuccess)
      return hresultFromStatus(s);
  }
  for (const RegistryEntry& sub : e.subKeys) {
    if (const HRESULT hr = writeEntry(root, path, sub, modulePath); failed(hr)) return hr;
  }
  return S_OK;
}

HRESULT removeEntry(reg::Root root, const std::string& parent, const RegistryEntry& e) {
  const std::string path = join(parent, e.name);
  if (e.removal == KeyRemoval::ForceRemove) {
    const reg::Status s = reg::deleteKeyTree(root, path);
    return s == reg::kSuccess || s == reg::kFileNotFound ? S_OK : hresultFromStatus(s);
  }
  reg::Key key;
  const reg::Status open = reg::openKey(root, path, reg::Access::Read, key);
  if (open == reg::kFileNotFound) return S_OK;
  if (open != reg::kSuccess) return hresultFromStatus(open);
  for (const RegistryEntry& sub : e.subKeys) {
    if (const HRESULT hr = removeEntry(root, path, sub); failed(hr)) return hr;
  }
  if (e.removal == KeyRemoval::NoRemove) return S_OK;
  std::vector<std::string> remaining;
  if (const reg::Status s = key.subKeyNames(remaining); s != reg::kSuccess)
    return hresultFromStatus(s);
  if (!remaining.empty()) return S_OK;  // another server's keys live below: keep the key
  const reg::Status s = reg::deleteKeyTree(root, path);
  return s == reg::kSuccess || s == reg::kFileNotFound ? S_OK : hresultFromStatus(s);
}

}  // namespace

HRESULT hresultFromStatus(reg::Status status) {
  if (status == reg::kSuccess) return S_OK;
  return makeHresult(0x80070000u | (static_cast<uint32_t>(status) & 0xFFFFu));
}

HRESULT registerEntries(reg::Root root, const std::vector<RegistryEntry>& entries,
                        std::string_view modulePath) {
  for (const RegistryEntry& e : entries) {
    if (const HRESULT hr = writeEntry(root, std::string(), e, modulePath); failed(hr)) return hr;
  }
  return S_OK;
}

HRESULT unregisterEntries(reg::Root root, const std::vector<RegistryEntry>& entries) {
  HRESULT first = S_OK;
  for (const RegistryEntry& e : entries) {
    const HRESULT hr = removeEntry(root, std::string(), e);
    if (failed(hr) && succeeded(first)) first = hr;
  }
  return first;
}

std::vector<RegistryEntry> classEntries(const ClassRegistration& c) {
  const std::string clsid = c.clsid.toString();
  std::vector<RegistryEntry> out;
  if (!c.progId.empty()) {
    out.push_back({c.progId, KeyRemoval::Normal, c.description, {}, {{"CLSID", {}, clsid, {}, {}}}});
  }
  if (!c.versionIndependentProgId.empty()) {
    RegistryEntry vi{c.versionIndependentProgId, KeyRemoval::Normal, c.description, {}, {}};
    vi.subKeys.push_back({"CLSID", {}, clsid, {}, {}});
    if (!c.progId.empty()) vi.subKeys.push_back({"CurVer", {}, c.progId, {}, {}});
    out.push_back(std::move(vi));
  }
  RegistryEntry cls{clsid, KeyRemoval::ForceRemove, c.description, {}, {}};
  if (!c.progId.empty()) cls.subKeys.push_back({"ProgID", {}, c.progId, {}, {}});
  if (!c.versionIndependentProgId.empty())
    cls.subKeys.push_back({"VersionIndependentProgID", {}, c.versionIndependentProgId, {}, {}});
  if (c.programmable) cls.subKeys.push_back({"Programmable", KeyRemoval::ForceRemove, {}, {}, {}});
  RegistryEntry inproc{"InprocServer32", {}, std::string("%MODULE%"), {}, {}};
  if (!c.threadingModel.empty()) inproc.values.emplace_back("ThreadingModel", c.threadingModel);
  cls.subKeys.push_back(std::move(inproc));
  if (c.typeLib) cls.subKeys.push_back({"TypeLib", {}, c.typeLib->toString(), {}, {}});
  if (c.appId) cls.values.emplace_back("AppID", c.appId->toString());
  out.push_back({"CLSID", KeyRemoval::NoRemove, {}, {}, {std::move(cls)}});
  return out;
}

}  // namespace platform::com
