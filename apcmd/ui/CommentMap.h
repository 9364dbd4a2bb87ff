#pragma once
// The description and help texts of the editor's commands: a map from command name to string
// id and the control that shows the text. The texts of the six mode commands name the command
// (the description once, the help five times).

#include <map>
#include <string>

class QWidget;

namespace qvapcmd {

class CCommentMap {
 public:
  CCommentMap(const std::map<std::string, int>& ids, int controlId) : ids_(ids), controlId_(controlId) {}
  virtual ~CCommentMap() = default;

  // The text of the name's id; empty for a name without one.
  virtual std::string GetComment(const std::string& name) const;
  // Puts the text (formatted with the name for a mode command) into the map's control.
  virtual void ShowComment(QWidget* dialog, const std::string& name) const;
  virtual void ClearComment(QWidget* dialog) const;
  // The text formatted with the name.
  virtual std::string FormatComment(const std::string& text, const std::string& name) const = 0;
  static bool IsModeCommand(const std::string& name);
  // The text ShowComment shows.
  std::string CommentText(const std::string& name) const;

 private:
  std::map<std::string, int> ids_;
  int controlId_;
};

// Descriptions, in control 1036.
class CComment1Map : public CCommentMap {
 public:
  CComment1Map();
  std::string FormatComment(const std::string& text, const std::string& name) const override;
};

// Help texts, in control 1035.
class CComment2Map : public CCommentMap {
 public:
  CComment2Map();
  std::string FormatComment(const std::string& text, const std::string& name) const override;
};

}  // namespace qvapcmd
