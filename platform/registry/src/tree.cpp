#include "platform/registry/src/tree.h"

#include <algorithm>

namespace platform::registry::detail {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Node* Node::child(std::string_view childName) const {
  for (const auto& c : children) {
    if (sameName(c->name, childName)) return c.get();
  }
  return nullptr;
}

Node* Node::addChild(std::string childName) {
  auto node = std::make_unique<Node>();
  node->name = std::move(childName);
  children.push_back(std::move(node));
  return children.back().get();
}

bool Node::removeChild(std::string_view childName) {
  auto it = std::find_if(children.begin(), children.end(),
                         [&](const auto& c) { return sameName(c->name, childName); });
  if (it == children.end()) return false;
  children.erase(it);
  return true;
}

NamedValue* Node::value(std::string_view valueName) {
  for (auto& v : values) {
    if (sameName(v.name, valueName)) return &v;
  }
  return nullptr;
}

const NamedValue* Node::value(std::string_view valueName) const {
  return const_cast<Node*>(this)->value(valueName);
}

std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Node* findNode(Node& root, const std::vector<std::string>& parts) {
  Node* node = &root;
  for (const auto& p : parts) {
    node = node->child(p);
    if (!node) return nullptr;
  }
  return node;
}

Node* createNode(Node& root, const std::vector<std::string>& parts) {
  Node* node = &root;
  for (const auto& p : parts) {
    Node* next = node->child(p);
    node = next ? next : node->addChild(p);
  }
  return node;
}

}  // namespace platform::registry::detail
