// The Split Display entries of a split-display camera's menus.

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kSplitStringSplit = 4126;
constexpr int kSplitMenuPosition = 11;
constexpr int kSplitFirstFour = 33140;
constexpr int kSplitSecondFour = 33141;
constexpr int kSplitAll = 33142;
constexpr size_t kSplitGroupSize = 4;

// "1 , 2 , 3 , 4" of the channels.
std::string SplitChannelText(const std::vector<int32_t>& channels) {
  std::string text;
  for (int32_t channel : channels) {
    if (!text.empty()) text += " , ";
    text += std::to_string(channel);
  }
  return text;
}

// A version text "major.minor" below "1.24" (minor compared as a number).
bool SplitVersionBelow124(const std::string& version) {
  char* end = nullptr;
  const long major = std::strtol(version.c_str(), &end, 10);
  const long minor = end != nullptr && *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
  return major < 1 || (major == 1 && minor < 24);
}

std::string SplitWord() {
  std::string word = LoadString(kSplitStringSplit);
  return word.empty() ? std::string("Split") : word;
}

QAction* SplitAction(QMenu* menu, int id) {
  for (QAction* action : menu->actions())
    if (action->data().toInt() == id) return action;
  return nullptr;
}

}  // namespace

void ApplySplitDisplayRules(CZeloV5Doc& doc, QMenu* popup) {
  if (popup == nullptr) return;
  const QList<QAction*> entries = popup->actions();
  if (entries.size() <= kSplitMenuPosition) return;
  QAction* holder = entries[kSplitMenuPosition];
  QMenu* split = holder->menu();
  if (split == nullptr) return;

  std::vector<int32_t> p1v1, b1s4, active;
  doc.GetP1V1Channels(p1v1);
  doc.GetB1S4Channels(b1s4);
  doc.GetActiveChannels(active);
  const std::string word = SplitWord();
  const std::string allText = word + " ( ALL )";

  // Step 1: the first four channels and the rest.
  std::vector<int32_t> firstGroup(p1v1.begin(), p1v1.begin() + std::min(p1v1.size(), kSplitGroupSize));
  std::vector<int32_t> rest(p1v1.begin() + firstGroup.size(), p1v1.end());
  std::string firstText = word + " ( " + SplitChannelText(firstGroup) + " )";
  std::string secondText = rest.empty() ? std::string() : word + " ( " + SplitChannelText(rest) + " )";
  bool removeFirst = false;
  bool removeSecond = false;
  bool removeAll = false;
  const bool below124 = SplitVersionBelow124(doc.GetDeviceVersionText());
  // Step 2.
  if (p1v1.size() <= kSplitGroupSize) {
    removeSecond = true;
    if (b1s4.empty()) {
      if (below124) removeAll = true;
      else removeFirst = true;
      firstText = allText;
    } else if (p1v1.empty()) {
      firstGroup.assign(b1s4.begin(), b1s4.begin() + std::min(b1s4.size(), kSplitGroupSize));
      firstText = word + " ( " + SplitChannelText(firstGroup) + " )";
    }
  }
  // Step 3.
  if (p1v1.size() <= 1) removeFirst = true;
  // Step 4.
  bool disable = active.size() <= 1;
  // Step 5: the tick.
  const int mode = doc.m_chpSel.mode;
  int tick = 0;
  if (mode == 1) {
    tick = 0;
  } else if (mode > 4) {
    tick = removeSecond ? 2 : 3;
    if (removeFirst) {
      tick = 1;
      firstText = allText;
    }
    disable = false;
  } else {
    tick = 2;
    for (int32_t chip : doc.m_chpSel.chips)
      if (std::find(firstGroup.begin(), firstGroup.end(), chip) != firstGroup.end()) tick = 1;
    if (below124 && removeFirst) {
      tick = 1;
      removeFirst = false;
    }
    if (removeAll) tick = 1;
    disable = false;
  }
  // Step 6.
  if (QAction* a = SplitAction(split, kSplitFirstFour)) {
    if (removeFirst) split->removeAction(a);
    else a->setText(QString::fromStdString(firstText));
  }
  if (QAction* a = SplitAction(split, kSplitSecondFour)) {
    if (removeSecond) split->removeAction(a);
    else a->setText(QString::fromStdString(secondText));
  }
  if (removeAll)
    if (QAction* a = SplitAction(split, kSplitAll)) split->removeAction(a);
  const QList<QAction*> left = split->actions();
  if (tick >= 0 && tick < left.size()) {
    left[tick]->setCheckable(true);
    left[tick]->setChecked(true);
  }
  holder->setEnabled(!disable);
}

void CZeloV5View::UpdateLivePopup(QMenu* popup) {
  CZeloV5Doc* doc = GetV5Document();
  if (doc != nullptr && doc->IsSplitDisplayCamera()) ApplySplitDisplayRules(*doc, popup);
}

}  // namespace pelmora
