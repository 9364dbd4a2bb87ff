#include "platform/registry/registry.h"

#include <cstdlib>
#include <cstring>

#include "platform/registry/src/storage.h"
#include "platform/registry/src/tree.h"

namespace platform::registry {

using detail::Node;

struct Key::State {
  Root root = Root::LocalMachine;
  std::string path;
  std::vector<std::string> parts;
  Access access = Access::Read;
};

std::string storeFolder() {
  std::string folder;
  if (const char* dir = std::getenv("TORMAVEX_REGISTRY_DIR"); dir && *dir) {
    folder = dir;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    folder = std::string(xdg) + "/tormavex/registry";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::string(home) + "/.config/tormavex/registry";
  } else {
    folder = "/tmp/tormavex/registry";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

std::string storeFile(Root root) {
  const char* name = "HKEY_LOCAL_MACHINE.reg";
  if (root == Root::ClassesRoot) name = "HKEY_CLASSES_ROOT.reg";
  if (root == Root::CurrentUser) name = "HKEY_CURRENT_USER.reg";
  return storeFolder() + name;
}

const char* statusText(Status status) {
  switch (status) {
    case kSuccess: return "success";
    case kFileNotFound: return "key or value not found";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "key not open";
    case kInvalidParameter: return "invalid parameter";
    case kMoreData: return "buffer too small";
    case kNoMoreItems: return "no more items";
    case kWriteFault: return "the registry store could not be saved";
    case kRegistryCorrupt: return "the registry store file is corrupt or truncated";
    case kKeyDeleted: return "the key was deleted";
    case kUnsupportedType: return "the value has another type";
    default: return "unknown status";
  }
}

namespace {

const std::string kNoPath;

Status bytesOf(const Value& v, std::string& out) {
  const auto& d = v.data;
  size_t len = d.size();
  const void* zero = std::memchr(d.data(), 0, d.size());
  if (zero) len = static_cast<size_t>(static_cast<const uint8_t*>(zero) - d.data());
  out.assign(reinterpret_cast<const char*>(d.data()), len);
  return kSuccess;
}

}  // namespace

const std::string& Key::path() const { return root_ ? root_->path : kNoPath; }

namespace {

// Runs `read` on the key's node as the store holds it now.
template <typename F>
Status readNode(const Key::State* state, F&& read) {
  if (!state) return kInvalidHandle;
  Node tree;
  if (Status s = detail::loadRoot(state->root, tree); s != kSuccess) return s;
  const Node* node = detail::findNode(tree, state->parts);
  if (!node) return kKeyDeleted;
  return read(*node);
}

template <typename F>
Status writeNode(const Key::State* state, F&& change) {
  if (!state) return kInvalidHandle;
  if (state->access != Access::ReadWrite) return kAccessDenied;
  return detail::modifyRoot(state->root, [&](Node& tree) -> Status {
    Node* node = detail::findNode(tree, state->parts);
    if (!node) return kKeyDeleted;
    return change(*node);
  });
}

}  // namespace

Status Key::queryValue(std::string_view name, ValueType* type, void* data, uint32_t* size) const {
  if (data && !size) return kInvalidParameter;
  return readNode(root_.get(), [&](const Node& node) -> Status {
    const auto* nv = node.value(name);
    if (!nv) return kFileNotFound;
    const auto needed = static_cast<uint32_t>(nv->value.data.size());
    if (type) *type = nv->value.type;
    if (!data) {
      if (size) *size = needed;
      return kSuccess;
    }
    if (*size < needed) {
      *size = needed;
      return kMoreData;
    }
    if (needed) std::memcpy(data, nv->value.data.data(), needed);
    *size = needed;
    return kSuccess;
  });
}

Status Key::getValue(std::string_view name, Value& out) const {
  return readNode(root_.get(), [&](const Node& node) -> Status {
    const auto* nv = node.value(name);
    if (!nv) return kFileNotFound;
    out = nv->value;
    return kSuccess;
  });
}

Status Key::setValue(std::string_view name, ValueType type, const void* data, uint32_t size) {
  if (!data && size) return kInvalidParameter;
  Value v;
  v.type = type;
  if (size) {
    const auto* p = static_cast<const uint8_t*>(data);
    v.data.assign(p, p + size);
  }
  return writeNode(root_.get(), [&](Node& node) -> Status {
    if (auto* nv = node.value(name)) {
      nv->value = std::move(v);  // keeps the spelling the value was created with
    } else {
      node.values.push_back({std::string(name), std::move(v)});
    }
    return kSuccess;
  });
}

Status Key::deleteValue(std::string_view name) {
  return writeNode(root_.get(), [&](Node& node) -> Status {
    for (auto it = node.values.begin(); it != node.values.end(); ++it) {
      if (detail::sameName(it->name, name)) {
        node.values.erase(it);
        return kSuccess;
      }
    }
    return kFileNotFound;
  });
}

Status Key::getString(std::string_view name, std::string& out) const {
  Value v;
  if (Status s = getValue(name, v); s != kSuccess) return s;
  if (v.type != ValueType::String && v.type != ValueType::ExpandString) return kUnsupportedType;
  return bytesOf(v, out);
}

Status Key::getDword(std::string_view name, uint32_t& out) const {
  Value v;
  if (Status s = getValue(name, v); s != kSuccess) return s;
  if (v.type != ValueType::Dword || v.data.size() != 4) return kUnsupportedType;
  out = static_cast<uint32_t>(v.data[0]) | static_cast<uint32_t>(v.data[1]) << 8 |
        static_cast<uint32_t>(v.data[2]) << 16 | static_cast<uint32_t>(v.data[3]) << 24;
  return kSuccess;
}

Status Key::setString(std::string_view name, std::string_view text) {
  std::string data(text);
  data.push_back('\0');
  if (data.size() > 0xffffffffu) return kInvalidParameter;
  return setValue(name, ValueType::String, data.data(), static_cast<uint32_t>(data.size()));
}

Status Key::setDword(std::string_view name, uint32_t value) {
  uint8_t d[4];
  for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(value >> (8 * i));
  return setValue(name, ValueType::Dword, d, 4);
}

Status Key::setQword(std::string_view name, uint64_t value) {
  uint8_t d[8];
  for (int i = 0; i < 8; ++i) d[i] = static_cast<uint8_t>(value >> (8 * i));
  return setValue(name, ValueType::Qword, d, 8);
}

Status Key::subKeyNames(std::vector<std::string>& out) const {
  return readNode(root_.get(), [&](const Node& node) -> Status {
    out.clear();
    for (const auto& c : node.children) out.push_back(c->name);
    return kSuccess;
  });
}

Status Key::valueNames(std::vector<std::string>& out) const {
  return readNode(root_.get(), [&](const Node& node) -> Status {
    out.clear();
    for (const auto& v : node.values) out.push_back(v.name);
    return kSuccess;
  });
}

namespace {

std::shared_ptr<Key::State> makeState(Root root, std::vector<std::string> parts, Access access) {
  auto state = std::make_shared<Key::State>();
  state->root = root;
  state->access = access;
  for (const auto& p : parts) {
    if (!state->path.empty()) state->path += '\\';
    state->path += p;
  }
  state->parts = std::move(parts);
  return state;
}

}  // namespace

Status openKey(Root root, std::string_view subKey, Access access, Key& out) {
  auto parts = detail::splitPath(subKey);
  Node tree;
  if (Status s = detail::loadRoot(root, tree); s != kSuccess) return s;
  const Node* node = detail::findNode(tree, parts);
  if (!node) return kFileNotFound;
  // The path takes the spelling the keys were created with.
  std::vector<std::string> spelled;
  const Node* walk = &tree;
  for (const auto& p : parts) {
    walk = walk->child(p);
    spelled.push_back(walk->name);
  }
  out.root_ = makeState(root, std::move(spelled), access);
  return kSuccess;
}

Status createKey(Root root, std::string_view subKey, Key& out) {
  auto parts = detail::splitPath(subKey);
  std::vector<std::string> spelled;
  Status s = detail::modifyRoot(root, [&](Node& tree) -> Status {
    bool created = false;
    Node* walk = &tree;
    for (const auto& p : parts) {
      Node* next = walk->child(p);
      if (!next) {
        next = walk->addChild(p);
        created = true;
      }
      walk = next;
      spelled.push_back(walk->name);
    }
    return created ? kSuccess : detail::kNothingToSave;
  });
  if (s != kSuccess) return s;
  out.root_ = makeState(root, std::move(spelled), Access::ReadWrite);
  return kSuccess;
}

Status deleteKeyTree(Root root, std::string_view subKey) {
  auto parts = detail::splitPath(subKey);
  if (parts.empty()) return kInvalidParameter;  // a root cannot be deleted
  const std::string last = parts.back();
  parts.pop_back();
  return detail::modifyRoot(root, [&](Node& tree) -> Status {
    Node* parent = detail::findNode(tree, parts);
    if (!parent || !parent->removeChild(last)) return kFileNotFound;
    return kSuccess;
  });
}

}  // namespace platform::registry
