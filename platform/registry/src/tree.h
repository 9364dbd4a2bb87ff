#pragma once
// In-memory form of one root of the registry store: a tree of keys, each with its values in
// creation order. Names keep their spelling and compare without regard to ASCII case.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"

namespace platform::registry::detail {

bool sameName(std::string_view a, std::string_view b);

struct NamedValue {
  std::string name;
  Value value;
};

struct Node {
  std::string name;
  std::vector<NamedValue> values;
  std::vector<std::unique_ptr<Node>> children;

  Node* child(std::string_view childName) const;
  Node* addChild(std::string childName);
  bool removeChild(std::string_view childName);
  NamedValue* value(std::string_view valueName);
  const NamedValue* value(std::string_view valueName) const;
};

// Splits a backslash-separated key path into its names; empty names (leading, trailing or
// doubled separators) are skipped.
std::vector<std::string> splitPath(std::string_view path);

// Walks `parts` from `root`; null when a key on the way is missing.
Node* findNode(Node& root, const std::vector<std::string>& parts);
// Walks `parts` from `root`, creating the missing keys.
Node* createNode(Node& root, const std::vector<std::string>& parts);

// Text form of a root (see format.cpp). parseTree returns false for anything that does not
// read back as a complete store; `why` then says what was wrong.
std::string formatTree(const Node& root);
bool parseTree(std::string_view text, Node& root, std::string& why);

}  // namespace platform::registry::detail
