#include "pelmora/wave/GraphSettingsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/ui/ColorBtn.h"
#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "pelmora/wave/GraphChannelList.h"
#include "pelmora/wave/GraphDialogTexts.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/YAxisRangeDlg.h"

namespace pelmora {

using addin::GraphChannel;
using addin::GraphYAxis;

namespace {

constexpr int kAxisNode = 0;
constexpr int kChannelNode = 1;
constexpr int kNodePointerRole = Qt::UserRole;
constexpr int kNodeKindRole = Qt::UserRole + 1;

// Labels and the group of template 434 without a control id, keyed from 65100 on for the
// program's texts.
constexpr int kHiddenLabel = 65100;
constexpr int kAxisLabel = 65101;
constexpr int kScaleLabel = 65102;
constexpr int kTitleLabel = 65103;
constexpr int kSubtitleLabel = 65104;
constexpr int kInsideLabel = 65105;
constexpr int kOutsideLabel = 65106;
constexpr int kGridGroup = 65107;
constexpr int kLineColorLabel = 65108;
constexpr int kFrequencyLabel = 65109;

std::string CfgDlgFormatF(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

template <typename T>
T* NodePointer(const QTreeWidgetItem* node) {
  return node == nullptr ? nullptr : reinterpret_cast<T*>(node->data(0, kNodePointerRole).value<quintptr>());
}

int NodeKind(const QTreeWidgetItem* node) { return node == nullptr ? -1 : node->data(0, kNodeKindRole).toInt(); }

bool ByKey(const GraphChannel* a, const GraphChannel* b) { return a->Key() < b->Key(); }

// Ends the rename of an axis node through the dialog, which may refuse the name.
class AxisNameDelegate : public QStyledItemDelegate {
 public:
  AxisNameDelegate(CGVCfgDlg* dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit != nullptr && dialog_->EndAxisRename(edit->text().toStdString(), false))
      QStyledItemDelegate::setModelData(editor, model, index);
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (dialog_->IsEditing()) dialog_->EndAxisRename({}, true);
    QStyledItemDelegate::destroyEditor(editor, index);
  }

 private:
  CGVCfgDlg* dialog_;
};

}  // namespace

CGVCfgDlg::CGVCfgDlg(std::vector<addin::WaveBlockRef> blocks, const GraphConfig& config, QWidget* parent,
                     GraphSettingsDefaults* defaults, ApplyHandler apply)
    : CBaseDialog(kTemplateId, parent),
      blocks_(std::move(blocks)),
      gsc_(config.Gsc()),
      defaults_(defaults != nullptr ? defaults : &ownDefaults_),
      apply_(std::move(apply)) {
  setWindowTitle(QStringLiteral("Graph Display Settings"));
  BuildFromConfig(config);

  auto named = [](auto* w, int id) {
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
  };
  auto button = [this, named](int id, const char* text, void (CGVCfgDlg::*slot)()) {
    auto* b = named(new QPushButton(QString::fromUtf8(text), this), id);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  // The labels of the template that have no control id of their own.
  auto label = [this, named](int id, const char* text) { return named(new QLabel(QString::fromUtf8(text), this), id); };
  hiddenList = named(new CToolTipListCtrl(this), 1711);
  axisTree = named(new QTreeWidget(this), 1716);
  axisTree->setHeaderHidden(true);
  axisTree->setItemDelegate(new AxisNameDelegate(this, axisTree));
  axisTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  channelList = new CGVChList(this);
  scaleEdit = named(new QLineEdit(this), 1727);
  scaleEdit->setReadOnly(true);
  titleEdit = named(new QLineEdit(this), 1729);
  subtitleEdit = named(new QLineEdit(this), 1730);
  insideColor = named(new ColorSelBtn(this), 1734);
  outsideColor = named(new ColorSelBtn(this), 1735);
  gridColor = named(new ColorSelBtn(this), 1733);
  gridX = named(new QCheckBox(QStringLiteral("X"), this), 1736);
  gridY = named(new QCheckBox(QStringLiteral("Y"), this), 1738);
  xFrequency = named(new QLineEdit(this), 1739);
  yFrequency = named(new QLineEdit(this), 1740);
  xUnit = named(new QLabel(this), 1756);
  applyButton = button(1726, "Apply", &CGVCfgDlg::OnApply);
  for (ColorSelBtn* b : {insideColor, outsideColor, gridColor}) {
    b->SetNotify(kColorNotify, b->ControlId());
    connect(b, &ColorSelBtn::notify, this, [this](unsigned, int id, COLORREF) { OnColorNotify(id); });
  }
  connect(gridX, &QCheckBox::clicked, this, &CGVCfgDlg::OnGridCheck);
  connect(gridY, &QCheckBox::clicked, this, &CGVCfgDlg::OnGridCheck);
  for (QLineEdit* e : {titleEdit, subtitleEdit, xFrequency, yFrequency}) e->installEventFilter(this);
  connect(axisTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node, QTreeWidgetItem*) {
    if (filling_ || node == nullptr) return;
    SelectAxis(NodeKind(node) == kAxisNode ? NodePointer<GraphYAxis>(node) : NodePointer<GraphYAxis>(node->parent()));
  });
  connect(channelList, &CComboListCtrl::dblClkCell, this, &CGVCfgDlg::OnChannelDblClk);
  connect(channelList, &CComboListCtrl::getChoices, this, &CGVCfgDlg::OnGetChoices);
  connect(channelList, &CGVChList::endLabelEdit, this, &CGVCfgDlg::OnChannelCellEdited);

  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* hiddenBox = new QVBoxLayout;
  hiddenBox->addWidget(label(kHiddenLabel, "Channels which not Display"));
  hiddenBox->addWidget(hiddenList);
  lists->addLayout(hiddenBox, 2);
  auto* moveButtons = new QVBoxLayout;
  moveButtons->addStretch();
  moveButtons->addWidget(button(1713, "=>", &CGVCfgDlg::OnShowChannel));
  moveButtons->addWidget(button(1715, "<=", &CGVCfgDlg::OnHideChannel));
  moveButtons->addStretch();
  lists->addLayout(moveButtons);
  auto* treeBox = new QVBoxLayout;
  treeBox->addWidget(label(kAxisLabel, "Y Axis"));
  treeBox->addWidget(axisTree);
  auto* axisButtons = new QGridLayout;
  axisButtons->addWidget(button(1718, "Join All", &CGVCfgDlg::OnJoinAll), 0, 0);
  axisButtons->addWidget(button(1719, "Separate All", &CGVCfgDlg::OnSeparateAll), 0, 1);
  axisButtons->addWidget(button(1720, "Add Y Axis", &CGVCfgDlg::OnAddYAxis), 1, 0);
  axisButtons->addWidget(button(1721, "Delete Y Axis", &CGVCfgDlg::OnDeleteYAxis), 1, 1);
  treeBox->addLayout(axisButtons);
  lists->addLayout(treeBox, 2);
  auto* settingsBox = new QVBoxLayout;
  settingsBox->addWidget(named(new QLabel(QStringLiteral("Settings of Displayed Channels"), this), 1722));
  settingsBox->addWidget(channelList);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(label(kScaleLabel, "Y Axis Scale Control"));
  scaleRow->addWidget(scaleEdit, 1);
  scaleRow->addWidget(button(1728, "Change...", &CGVCfgDlg::OnChangeScale));
  settingsBox->addLayout(scaleRow);
  lists->addLayout(settingsBox, 4);
  layout->addLayout(lists, 1);
  auto* frame = new QGridLayout;
  frame->addWidget(label(kTitleLabel, "Title"), 0, 0);
  frame->addWidget(titleEdit, 0, 1, 1, 3);
  frame->addWidget(label(kSubtitleLabel, "Sub Title"), 1, 0);
  frame->addWidget(subtitleEdit, 1, 1, 1, 3);
  frame->addWidget(label(kInsideLabel, "Background on Inside of Graph"), 2, 0);
  frame->addWidget(insideColor, 2, 1);
  frame->addWidget(label(kOutsideLabel, "Background on Outside of Graph"), 3, 0);
  frame->addWidget(outsideColor, 3, 1);
  auto* grid = named(new QGroupBox(QStringLiteral("Grid Line"), this), kGridGroup);
  auto* gridLayout = new QGridLayout(grid);
  gridLayout->addWidget(label(kLineColorLabel, "Line Color"), 0, 0);
  gridLayout->addWidget(gridColor, 0, 1);
  gridLayout->addWidget(gridX, 1, 0);
  gridLayout->addWidget(gridY, 1, 1);
  gridLayout->addWidget(label(kFrequencyLabel, "Grid Line Frequencies"), 2, 0, 1, 3);
  gridLayout->addWidget(new QLabel(QStringLiteral("X"), grid), 3, 0);
  gridLayout->addWidget(xFrequency, 3, 1);
  gridLayout->addWidget(xUnit, 3, 2);
  gridLayout->addWidget(new QLabel(QStringLiteral("Y"), grid), 4, 0);
  gridLayout->addWidget(yFrequency, 4, 1);
  frame->addWidget(grid, 2, 2, 2, 2);
  layout->addLayout(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, QStringLiteral("Cancel")));
  buttons->addWidget(applyButton);
  layout->addLayout(buttons);
  resize(1100, 560);
}

CGVCfgDlg::~CGVCfgDlg() {
  // The dialog's base hides its controls as it goes (an open line-style editor commits then): no
  // signal of theirs may reach this dialog's members once they are gone.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void CGVCfgDlg::BuildFromConfig(const GraphConfig& config) {
  for (const SgcEntry& e : config.YAxes()) {
    auto axis = std::make_unique<GraphYAxis>();
    axis->scaleType = e.scaleType;
    axis->minimum = e.minimum;
    axis->maximum = e.maximum;
    axis->name = e.Name();
    axes_.push_back(std::move(axis));
  }
  const std::size_t recordAxes = axes_.size();
  std::map<int, std::unique_ptr<GraphYAxis>> extra;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const addin::WaveBlockFields fields(blocks_[b]);
    for (int c = 0; c < fields.ChannelCount(); ++c) {
      GchcEntry e;
      if (b > 255 || c > 255 || config.FindChannelEntry(static_cast<int>(b), c, e) != 1) {
        // A channel without its record: start empty, so that only Cancel can end the dialog.
        axes_.clear();
        hidden_.clear();
        return;
      }
      auto ch = std::make_unique<GraphChannel>();
      ch->blockIndex = static_cast<std::uint8_t>(b);
      ch->channelIndex = static_cast<std::uint8_t>(c);
      ch->lineStyle = e.lineStyle;
      ch->shown = e.shown;
      ch->colour = e.colour;
      ch->linearEquation = e.applyEquation;
      if (ch->shown == 0) {
        hidden_.push_back(std::move(ch));
      } else if (e.yAxisIndex < recordAxes) {
        axes_[e.yAxisIndex]->channels.push_back(std::move(ch));
      } else {
        auto& axis = extra[e.yAxisIndex];
        if (!axis) {
          axis = std::make_unique<GraphYAxis>();
          axis->name = fields.ChannelUnit(c);
        }
        axis->channels.push_back(std::move(ch));
      }
    }
  }
  for (auto& [index, axis] : extra) axes_.push_back(std::move(axis));
}

std::string CGVCfgDlg::DefaultAxisName() const {
  return defaults_->yAxisName.empty() ? GraphDlgText(932) : defaults_->yAxisName;
}

int CGVCfgDlg::FirstRate() const { return blocks_.empty() ? 0 : addin::WaveBlockFields(blocks_.front()).SamplingRate(); }

std::string CGVCfgDlg::ChannelUnit(const GraphChannel& ch) const {
  if (ch.blockIndex >= blocks_.size()) return {};
  return addin::WaveBlockFields(blocks_[ch.blockIndex]).ChannelUnit(ch.channelIndex);
}

std::string CGVCfgDlg::ChannelText(const GraphChannel& ch) const {
  if (ch.blockIndex >= blocks_.size()) return {};
  const addin::WaveBlockFields fields(blocks_[ch.blockIndex]);
  char text[256];
  std::snprintf(text, sizeof text, GraphDlgText(941).c_str(), fields.ChannelNumber(ch.channelIndex),
                fields.ChannelName(ch.channelIndex).c_str());
  return blocks_.size() >= 2 ? fields.DeviceName() + " " + text : std::string(text);
}

std::string CGVCfgDlg::ScaleText(const GraphYAxis& axis) const {
  return FormatYScaleText(axis.scaleType, GraphDlgText(951), GraphDlgText(952), GraphDlgText(953), axis.minimum,
                          axis.maximum);
}

void CGVCfgDlg::Warn(const std::string& text) { ShowGraphDlgWarning(text, this); }

void CGVCfgDlg::SetModified(bool modified) {
  modified_ = modified;
  if (applyButton) applyButton->setEnabled(modified);
}

bool CGVCfgDlg::OnInitDialog() {
  const bool device = blocks_.size() >= 2;
  hiddenList->setSelectionBehavior(QAbstractItemView::SelectRows);
  hiddenList->setSelectionMode(QAbstractItemView::SingleSelection);
  hiddenList->setShowGrid(true);
  if (device) hiddenList->InsertColumn(0, GraphDlgText(936), kColumnLeft, 100);
  hiddenList->InsertColumn(hiddenList->GetColumnCount(), GraphDlgText(937), kColumnLeft, 40);
  hiddenList->InsertColumn(hiddenList->GetColumnCount(), GraphDlgText(938), kColumnLeft, 100);
  // The widths are for a narrower font than the program's: a longer heading widens its column.
  hiddenList->FitColumnsToTitles();
  channelList->SetupColumns(device);
  channelList->FitColumnsToTitles();
  choices_ = QString::fromStdString(GraphDlgText(949)).split(QLatin1Char(','), Qt::SkipEmptyParts);
  insideColor->SetColor(gsc_.insideBackground);
  outsideColor->SetColor(gsc_.outsideBackground);
  gridColor->SetColor(gsc_.gridColour);
  titleEdit->setText(QString::fromStdString(gsc_.Title()));
  subtitleEdit->setText(QString::fromStdString(gsc_.Subtitle()));
  gridX->setChecked(gsc_.gridFlags == 1 || gsc_.gridFlags == 3);
  gridY->setChecked(gsc_.gridFlags == 2 || gsc_.gridFlags == 3);
  if (defaults_->xInSeconds) {
    xFrequency->setText(QString::fromStdString(CfgDlgFormatF("%f", gsc_.xGridSpacing)));
    xUnit->setText(QString::fromStdString(GraphDlgText(854)));
  } else {
    xFrequency->setText(QString::number(SecondsToSamples(gsc_.xGridSpacing, FirstRate())));
    xUnit->setText(QString::fromStdString(GraphDlgText(855)));
  }
  yFrequency->setText(QString::fromStdString(CfgDlgFormatF("%f", gsc_.yGridSpacing)));
  FillLists();
  SetModified(false);
  return true;
}

// --- lists --------------------------------------------------------------------------------------

void CGVCfgDlg::FillHiddenList() {
  std::vector<GraphChannel*> sorted;
  for (auto& ch : hidden_) sorted.push_back(ch.get());
  std::stable_sort(sorted.begin(), sorted.end(), ByKey);
  hiddenList->DeleteAllItems();
  const bool device = blocks_.size() >= 2;
  for (GraphChannel* ch : sorted) {
    const int row = hiddenList->GetItemCount();
    const addin::WaveBlockFields fields(ch->blockIndex < blocks_.size() ? blocks_[ch->blockIndex] : addin::WaveBlockRef{});
    int column = 0;
    const std::string number = std::to_string(fields.ChannelNumber(ch->channelIndex));
    hiddenList->InsertItem(row, device ? fields.DeviceName() : number);
    if (device) hiddenList->SetItemText(row, ++column, number);
    hiddenList->SetItemText(row, ++column, fields.ChannelName(ch->channelIndex));
    hiddenList->SetItemData(row, reinterpret_cast<std::uintptr_t>(ch));
  }
}

QTreeWidgetItem* CGVCfgDlg::AddAxisNode(GraphYAxis* axis) {
  auto* node = new QTreeWidgetItem(axisTree, QStringList(QString::fromStdString(axis->name)));
  node->setData(0, kNodePointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(axis)));
  node->setData(0, kNodeKindRole, kAxisNode);
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  RefillAxisNode(node);
  return node;
}

void CGVCfgDlg::RefillAxisNode(QTreeWidgetItem* node) {
  const bool wasFilling = filling_;
  filling_ = true;
  qDeleteAll(node->takeChildren());
  auto* axis = NodePointer<GraphYAxis>(node);
  std::vector<GraphChannel*> sorted;
  for (auto& ch : axis->channels) sorted.push_back(ch.get());
  std::stable_sort(sorted.begin(), sorted.end(), ByKey);
  for (GraphChannel* ch : sorted) {
    auto* child = new QTreeWidgetItem(node, QStringList(QString::fromStdString(ChannelText(*ch))));
    child->setData(0, kNodePointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(ch)));
    child->setData(0, kNodeKindRole, kChannelNode);
    child->setFlags(child->flags() & ~Qt::ItemIsEditable);
  }
  node->setExpanded(true);
  filling_ = wasFilling;
}

QTreeWidgetItem* CGVCfgDlg::NodeOfAxis(const GraphYAxis* axis) const {
  for (int i = 0; i < axisTree->topLevelItemCount(); ++i)
    if (NodePointer<GraphYAxis>(axisTree->topLevelItem(i)) == axis) return axisTree->topLevelItem(i);
  return nullptr;
}

void CGVCfgDlg::FillChannelList() {
  channelList->DeleteAllItems();
  if (current_ == nullptr) return;
  std::vector<GraphChannel*> sorted;
  for (auto& ch : current_->channels) sorted.push_back(ch.get());
  std::stable_sort(sorted.begin(), sorted.end(), ByKey);
  for (GraphChannel* ch : sorted) {
    const addin::WaveBlockFields fields(ch->blockIndex < blocks_.size() ? blocks_[ch->blockIndex] : addin::WaveBlockRef{});
    const int choice = ch->linearEquation < choices_.size() ? ch->linearEquation : 0;
    channelList->AddChannelRow(fields.DeviceName(), fields.ChannelNumber(ch->channelIndex), fields.ChannelName(ch->channelIndex),
                               choices_.isEmpty() ? std::string() : choices_[choice].toStdString(), ch);
  }
}

void CGVCfgDlg::FillLists() {
  filling_ = true;
  FillHiddenList();
  axisTree->clear();
  for (auto& axis : axes_) AddAxisNode(axis.get());
  channelList->DeleteAllItems();
  current_ = nullptr;
  filling_ = false;
  if (!axes_.empty()) {
    axisTree->setCurrentItem(axisTree->topLevelItem(0));
    SelectAxis(axes_.front().get());
  } else {
    scaleEdit->clear();
  }
}

void CGVCfgDlg::SelectAxis(GraphYAxis* axis) {
  current_ = axis;
  scaleEdit->setText(axis ? QString::fromStdString(ScaleText(*axis)) : QString());
  FillChannelList();
}

// --- buttons ------------------------------------------------------------------------------------

void CGVCfgDlg::OnShowChannel() {
  const int row = hiddenList->GetSelectedRow();
  if (current_ == nullptr || row < 0) return;
  auto* wanted = reinterpret_cast<GraphChannel*>(hiddenList->GetItemData(row));
  const auto it = std::find_if(hidden_.begin(), hidden_.end(), [wanted](const auto& c) { return c.get() == wanted; });
  if (it == hidden_.end()) return;
  std::unique_ptr<GraphChannel> ch = std::move(*it);
  hidden_.erase(it);
  ch->shown = 1;
  current_->channels.push_back(std::move(ch));
  FillHiddenList();
  if (hiddenList->GetItemCount() > 0) hiddenList->SelectRow(std::min(row, hiddenList->GetItemCount() - 1));
  if (QTreeWidgetItem* node = NodeOfAxis(current_)) RefillAxisNode(node);
  FillChannelList();
  SetModified(true);
}

void CGVCfgDlg::OnHideChannel() {
  QTreeWidgetItem* node = axisTree->currentItem();
  if (NodeKind(node) != kChannelNode) return;
  auto* axis = NodePointer<GraphYAxis>(node->parent());
  auto* wanted = NodePointer<GraphChannel>(node);
  auto& list = axis->channels;
  const auto it = std::find_if(list.begin(), list.end(), [wanted](const auto& c) { return c.get() == wanted; });
  if (it == list.end()) return;
  std::unique_ptr<GraphChannel> ch = std::move(*it);
  list.erase(it);
  ch->shown = 0;
  hidden_.push_back(std::move(ch));
  filling_ = true;
  RefillAxisNode(node->parent());
  filling_ = false;
  axisTree->setCurrentItem(NodeOfAxis(axis));
  SelectAxis(axis);
  FillHiddenList();
  SetModified(true);
}

std::unique_ptr<GraphYAxis> CGVCfgDlg::NewAxisLike(const GraphYAxis* model, const std::string& name) const {
  auto axis = std::make_unique<GraphYAxis>();
  if (model != nullptr) {
    axis->scaleType = model->scaleType;
    axis->minimum = model->minimum;
    axis->maximum = model->maximum;
  } else {
    axis->scaleType = static_cast<std::uint8_t>(defaults_->scaleType);
    axis->minimum = defaults_->yMin;
    axis->maximum = defaults_->yMax;
  }
  axis->name = name;
  return axis;
}

void CGVCfgDlg::OnAddYAxis() {
  if (axes_.size() >= kMaxYAxes) {
    Warn(GraphDlgFormat(983, static_cast<int>(kMaxYAxes)));
    return;
  }
  auto axis = NewAxisLike(current_, current_ ? current_->name : DefaultAxisName());
  GraphYAxis* added = axis.get();
  axes_.push_back(std::move(axis));
  QTreeWidgetItem* node = AddAxisNode(added);
  axisTree->setCurrentItem(node);
  SelectAxis(added);
  BeginAxisRename();
}

void CGVCfgDlg::OnJoinAll() {
  std::vector<std::unique_ptr<GraphChannel>> all;
  for (auto& axis : axes_)
    for (auto& ch : axis->channels) all.push_back(std::move(ch));
  for (auto& ch : hidden_) all.push_back(std::move(ch));
  hidden_.clear();
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->Key() < b->Key(); });
  auto joined = NewAxisLike(current_, all.empty() ? DefaultAxisName() : ChannelUnit(*all.front()));
  for (auto& ch : all) {
    ch->shown = 1;
    joined->channels.push_back(std::move(ch));
  }
  axes_.clear();
  axes_.push_back(std::move(joined));
  current_ = nullptr;
  FillLists();
  SetModified(true);
}

void CGVCfgDlg::OnSeparateAll() {
  std::size_t count = hidden_.size();
  for (const auto& axis : axes_) count += axis->channels.size();
  if (count > kMaxYAxes) {
    Warn(GraphDlgFormat(984, static_cast<int>(kMaxYAxes)));
    return;
  }
  std::unique_ptr<GraphYAxis> model;
  if (current_ != nullptr) model = NewAxisLike(current_, {});
  std::vector<std::unique_ptr<GraphChannel>> all;
  for (auto& axis : axes_)
    for (auto& ch : axis->channels) all.push_back(std::move(ch));
  for (auto& ch : hidden_) all.push_back(std::move(ch));
  hidden_.clear();
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->Key() < b->Key(); });
  axes_.clear();
  for (auto& ch : all) {
    auto axis = NewAxisLike(model.get(), ChannelUnit(*ch));
    ch->shown = 1;
    axis->channels.push_back(std::move(ch));
    axes_.push_back(std::move(axis));
  }
  current_ = nullptr;
  FillLists();
  SetModified(true);
}

void CGVCfgDlg::OnDeleteYAxis() {
  if (current_ == nullptr) return;
  GraphYAxis* doomed = current_;
  QTreeWidgetItem* node = NodeOfAxis(doomed);
  const int index = node ? axisTree->indexOfTopLevelItem(node) : -1;
  QTreeWidgetItem* next = index >= 0 ? axisTree->topLevelItem(index + 1) : nullptr;
  if (next == nullptr && index > 0) next = axisTree->topLevelItem(index - 1);
  const bool hadChannels = !doomed->channels.empty();
  for (auto& ch : doomed->channels) {
    ch->shown = 0;
    hidden_.push_back(std::move(ch));
  }
  filling_ = true;
  delete node;
  filling_ = false;
  axes_.erase(std::find_if(axes_.begin(), axes_.end(), [doomed](const auto& a) { return a.get() == doomed; }));
  current_ = nullptr;
  FillHiddenList();
  if (next != nullptr) {
    axisTree->setCurrentItem(next);
    SelectAxis(NodePointer<GraphYAxis>(next));
  } else {
    SelectAxis(nullptr);
  }
  if (hadChannels) SetModified(true);
}

void CGVCfgDlg::OnChangeScale() {
  if (current_ == nullptr) return;
  YAxisRangeDlg dialog(this, current_->scaleType, current_->minimum, current_->maximum);
  if (UiRunModal(dialog) != 1) return;
  if (dialog.scaleType == current_->scaleType && dialog.minimum == current_->minimum && dialog.maximum == current_->maximum)
    return;
  current_->scaleType = dialog.scaleType;
  current_->minimum = dialog.minimum;
  current_->maximum = dialog.maximum;
  scaleEdit->setText(QString::fromStdString(ScaleText(*current_)));
  defaults_->scaleType = dialog.scaleType;
  defaults_->yMin = dialog.minimum;
  defaults_->yMax = dialog.maximum;
  SetModified(true);
}

bool CGVCfgDlg::BeginAxisRename() {
  QTreeWidgetItem* node = axisTree->currentItem();
  if (NodeKind(node) != kAxisNode) return false;
  editing_ = true;
  if (isVisible()) axisTree->editItem(node);
  return true;
}

bool CGVCfgDlg::EndAxisRename(const std::string& name, bool cancelled) {
  editing_ = false;
  QTreeWidgetItem* node = axisTree->currentItem();
  auto* axis = NodeKind(node) == kAxisNode ? NodePointer<GraphYAxis>(node) : nullptr;
  if (cancelled || axis == nullptr) return false;
  if (name.empty()) {
    Warn(GraphDlgText(942));
    return false;
  }
  if (name.size() > kMaxNameBytes) {
    Warn(GraphDlgFormat(943, static_cast<int>(kMaxNameBytes)));
    return false;
  }
  if (name != axis->name && !axis->channels.empty()) SetModified(true);
  axis->name = name;
  node->setText(0, QString::fromStdString(name));
  defaults_->yAxisName = name;
  return true;
}

// --- control notifications ----------------------------------------------------------------------

void CGVCfgDlg::OnColorNotify(int controlId) {
  if (controlId == 1733 || controlId == 1734 || controlId == 1735) SetModified(true);
}

void CGVCfgDlg::OnGridCheck() {
  const int flags = (gridX->isChecked() ? 1 : 0) | (gridY->isChecked() ? 2 : 0);
  if (flags == gsc_.gridFlags) return;
  gsc_.gridFlags = static_cast<std::uint8_t>(flags);
  SetModified(true);
}

double CGVCfgDlg::ParsedNumber(const QLineEdit* edit) const { return std::atof(edit->text().toStdString().c_str()); }

bool CGVCfgDlg::OnNumberEdited(int controlId) {
  QLineEdit* edit = controlId == 1739 ? xFrequency : controlId == 1740 ? yFrequency : nullptr;
  if (edit == nullptr) return false;
  const int refusal = CheckNumberText(edit->text().toStdString());
  if (refusal != 0) {
    Warn(GraphDlgText(refusal));
    return false;
  }
  double value = ParsedNumber(edit);
  if (controlId == 1739 && !defaults_->xInSeconds) {
    const int rate = FirstRate();
    value = rate > 0 ? value / rate : 0.0;
  }
  float& stored = controlId == 1739 ? gsc_.xGridSpacing : gsc_.yGridSpacing;
  if (static_cast<float>(value) != stored) {
    stored = static_cast<float>(value);
    SetModified(true);
  }
  return true;
}

bool CGVCfgDlg::OnTitleEdited(int controlId) {
  QLineEdit* edit = controlId == 1729 ? titleEdit : controlId == 1730 ? subtitleEdit : nullptr;
  if (edit == nullptr) return false;
  const std::string text = edit->text().toStdString();
  if (text.size() > kMaxTitleBytes) {
    Warn(GraphDlgFormat(controlId == 1729 ? 954 : 955, static_cast<int>(kMaxTitleBytes)));
    return false;
  }
  const std::string old = controlId == 1729 ? gsc_.Title() : gsc_.Subtitle();
  if (text != old) {
    if (controlId == 1729)
      gsc_.SetTitle(text);
    else
      gsc_.SetSubtitle(text);
    SetModified(true);
  }
  return true;
}

bool CGVCfgDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && isVisible()) {
    if (watched == xFrequency) OnNumberEdited(1739);
    if (watched == yFrequency) OnNumberEdited(1740);
    if (watched == titleEdit) OnTitleEdited(1729);
    if (watched == subtitleEdit) OnTitleEdited(1730);
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CGVCfgDlg::OnChannelDblClk(int row, int column) {
  GraphChannel* ch = channelList->ChannelAt(row);
  if (ch == nullptr || column != channelList->colorColumn) return;
  COLORREF color = ch->colour;
  const bool chosen = chooseColor ? chooseColor(color) : [&] {
    const QColor picked = QColorDialog::getColor(ToQColor(color), this);
    if (picked.isValid()) color = FromQColor(picked);
    return picked.isValid();
  }();
  if (!chosen) return;
  if (color != ch->colour) {
    ch->colour = color;
    SetModified(true);
  }
  channelList->viewport()->update();
}

void CGVCfgDlg::OnGetChoices(int column, QStringList* choices) {
  if (choices != nullptr && column == channelList->linearEquationColumn) *choices = choices_;
}

void CGVCfgDlg::OnChannelCellEdited(int controlId, int row, int column, const QString& text) {
  if (controlId != CGVChList::kControlId) return;
  GraphChannel* ch = channelList->ChannelAt(row);
  if (ch == nullptr) return;
  if (column == channelList->lineStyleColumn) {
    bool ok = false;
    const int id = text.toInt(&ok);
    if (ok && id >= 0 && id <= 255 && id != ch->lineStyle) {
      ch->lineStyle = static_cast<std::uint8_t>(id);
      SetModified(true);
    }
    channelList->viewport()->update();
  } else if (column == channelList->linearEquationColumn) {
    const int index = static_cast<int>(choices_.indexOf(text));
    if (index >= 0 && index != ch->linearEquation) {
      ch->linearEquation = static_cast<std::uint8_t>(index);
      SetModified(true);
    }
    if (index >= 0) channelList->SetItemText(row, column, choices_[index].toStdString());
  }
}

// --- OK, Apply, Cancel --------------------------------------------------------------------------

bool CGVCfgDlg::CheckSettings() {
  if (axes_.empty()) {
    Warn(GraphDlgText(948));
    return false;
  }
  for (const auto& axis : axes_) {
    if (axis->channels.empty()) {
      Warn(GraphDlgText(947));
      return false;
    }
  }
  if (titleEdit->text().toStdString().size() > kMaxTitleBytes) {
    Warn(GraphDlgFormat(954, static_cast<int>(kMaxTitleBytes)));
    return false;
  }
  if (subtitleEdit->text().toStdString().size() > kMaxTitleBytes) {
    Warn(GraphDlgFormat(955, static_cast<int>(kMaxTitleBytes)));
    return false;
  }
  return true;
}

void CGVCfgDlg::WriteControls() {
  gsc_.SetTitle(titleEdit->text().toStdString());
  gsc_.SetSubtitle(subtitleEdit->text().toStdString());
  if (CheckNumberText(xFrequency->text().toStdString()) == 0) {
    double x = ParsedNumber(xFrequency);
    if (!defaults_->xInSeconds) x = FirstRate() > 0 ? x / FirstRate() : 0.0;
    gsc_.xGridSpacing = static_cast<float>(x);
  }
  if (CheckNumberText(yFrequency->text().toStdString()) == 0) gsc_.yGridSpacing = static_cast<float>(ParsedNumber(yFrequency));
  gsc_.gridFlags = static_cast<std::uint8_t>((gridX->isChecked() ? 1 : 0) | (gridY->isChecked() ? 2 : 0));
  gsc_.insideBackground = insideColor->Color();
  gsc_.outsideBackground = outsideColor->Color();
  gsc_.gridColour = gridColor->Color();
}

void CGVCfgDlg::BuildConfig(GraphConfig& config) const {
  config.Clear();
  config.Gsc() = gsc_;
  auto record = [](const GraphChannel& ch, std::size_t axis, std::uint8_t shown) {
    GchcEntry e;
    e.blockIndex = ch.blockIndex;
    e.channelIndex = ch.channelIndex;
    e.yAxisIndex = static_cast<std::uint8_t>(axis);
    e.lineStyle = ch.lineStyle;
    e.shown = shown;
    e.applyEquation = ch.linearEquation;
    e.colour = ch.colour;
    return e;
  };
  for (std::size_t a = 0; a < axes_.size(); ++a)
    for (const auto& ch : axes_[a]->channels) config.AddChannelEntry(record(*ch, a, 1));
  for (const auto& ch : hidden_) config.AddChannelEntry(record(*ch, 0, 0));
  for (const auto& axis : axes_) {
    SgcEntry e;
    e.scaleType = axis->scaleType;
    e.minimum = axis->minimum;
    e.maximum = axis->maximum;
    e.SetName(axis->name.substr(0, kMaxNameBytes));
    config.AddYAxisEntry(e);
  }
  config.SortChannelEntries();
}

void CGVCfgDlg::OnOK() {
  if (editing_) {
    // While an axis name is edited, Enter ends the edit only.
    axisTree->setFocus();
    axisTree->closePersistentEditor(axisTree->currentItem());
    editing_ = false;
    return;
  }
  if (!CheckSettings()) return;
  WriteControls();
  EndDialog(1);
}

void CGVCfgDlg::OnApply() {
  if (!CheckSettings() || !modified_) return;
  WriteControls();
  GraphConfig config;
  BuildConfig(config);
  if (apply_) apply_(config);
  applied_ = true;
  SetModified(false);
}

void CGVCfgDlg::OnCancel() {
  if (editing_) return;
  EndDialog(2);
}

}  // namespace pelmora
