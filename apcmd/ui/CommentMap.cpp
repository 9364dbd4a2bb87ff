#include "apcmd/ui/CommentMap.h"

#include <QLabel>
#include <QWidget>

#include "apcmd/core/CmdTemplates.h"
#include "apcmd/core/Texts.h"

namespace qvapcmd {

namespace {

constexpr int kDescriptionId = 1036;
constexpr int kHelpId = 1035;

QLabel* Control(QWidget* dialog, int id) {
  return dialog ? dialog->findChild<QLabel*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

}  // namespace

std::string CCommentMap::GetComment(const std::string& name) const {
  const auto it = ids_.find(name);
  return it == ids_.end() ? std::string() : Text(it->second);
}

bool CCommentMap::IsModeCommand(const std::string& name) { return qvapcmd::IsModeCommand(name); }

std::string CCommentMap::CommentText(const std::string& name) const {
  const std::string text = GetComment(name);
  return IsModeCommand(name) ? FormatComment(text, name) : text;
}

void CCommentMap::ShowComment(QWidget* dialog, const std::string& name) const {
  if (QLabel* label = Control(dialog, controlId_)) label->setText(QString::fromStdString(CommentText(name)));
}

void CCommentMap::ClearComment(QWidget* dialog) const {
  if (QLabel* label = Control(dialog, controlId_)) label->clear();
}

CComment1Map::CComment1Map() : CCommentMap(DescriptionIds(), kDescriptionId) {}

std::string CComment1Map::FormatComment(const std::string& text, const std::string& name) const {
  return FormatText(text.c_str(), name.c_str());
}

CComment2Map::CComment2Map() : CCommentMap(HelpIds(), kHelpId) {}

std::string CComment2Map::FormatComment(const std::string& text, const std::string& name) const {
  const char* n = name.c_str();
  return FormatText(text.c_str(), n, n, n, n, n);
}

}  // namespace qvapcmd
