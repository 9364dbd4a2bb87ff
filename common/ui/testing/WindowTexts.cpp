#include "common/ui/testing/WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <utility>

#include <gtest/gtest.h>

#include "platform/window/QtWindow.h"
#include "platform/window/TabRows.h"

namespace pelmora::uitest {

namespace {

namespace fs = std::filesystem;

// Words that are the same in both languages: names of the suite, its cameras and formats, and
// the units both languages write alike.
const std::set<QString>& SharedWords() {
  static const std::set<QString> words = {"Pelmora", "quorvel", "vey", "Version", "ver", "sec", "msec", "usec", "fps", "pps", "Bytes", "bit", "Bit",
                                          "Gbit", "Qt", "pkv", "ZIve",
                                          // the suite's programs and libraries
                                          "QVUtility", "Difalo", "Convoya", "Nyvanet", "Portalis", "Gatevo", "Reelscope",
                                          "QVAPCmdEdit", "CifToJdPkvd", "Tabrise", "Quillon", "ZeloAx3", "ZeloV5", "ZeloV6",
                                          "FindKelv", "Sliveron", "PkvdConv", "Develix", "ZuvaRudav", "Zuvarudav"};
  return words;
}

// Names of more than one word, kept as they stand in both languages.
const QStringList& SharedNames() {
  static const QStringList names = {QStringLiteral("VOKA Eye")};
  return names;
}

// The text as shown: mnemonic markers dropped.
QString Shown(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out;
}

bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// A word of English: three letters or more with a lower-case one, outside file and folder names.
// Japanese writes no blank between words, so a file name inside a Japanese sentence
// ("…のDevelix.dllが…") is read apart from the Japanese around it.
bool HasEnglishWord(QString text) {
  static const QRegularExpression fileName(QStringLiteral("^[^ ]*(/|\\.[A-Za-z0-9]{1,4}$)"));
  static const QRegularExpression pattern(QStringLiteral("\\*\\.[A-Za-z0-9]{1,4}\\b"));  // "(*.prm)"
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  for (const QString& name : SharedNames()) text.replace(name, QStringLiteral(" "));
  // Shared words with a digit ("ZeloAx3"), which the letters of a word below would cut.
  static const std::vector<QRegularExpression> digitWords = [] {
    std::vector<QRegularExpression> out;
    for (const QString& w : SharedWords())
      if (w.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        out.emplace_back(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(w)));
    return out;
  }();
  for (const QRegularExpression& w : digitWords) text.replace(w, QStringLiteral(" "));
  text.replace(pattern, QStringLiteral(" "));
  static const QRegularExpression apart(QStringLiteral("[\\s\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]+"));
  for (const QString& token : text.split(apart, Qt::SkipEmptyParts)) {
    if (fileName.match(token).hasMatch()) continue;
    for (auto it = word.globalMatch(token); it.hasNext();) {
      const QString w = it.next().captured();
      if (w.size() < 3 || w == w.toUpper() || SharedWords().count(w)) continue;
      return true;
    }
  }
  return false;
}

// A table text as a control shows it: escapes read, mnemonic markers ("&N", "(&N)") dropped and
// blanks at either end left out.
QString TableTextShown(const std::string& raw) {
  QString text;
  const QString in = QString::fromStdString(raw);
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 1 < in.size()) {
      const QChar next = in[++i];
      text += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
      continue;
    }
    text += in[i];
  }
  static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z0-9]\\)"));
  text.remove(mnemonic);
  return Shown(text).trimmed();
}

using TableSections = std::map<std::string, std::map<std::string, std::string>>;

// One string table file: "[section]" lines, then "<key>=<text>" lines; '#' starts a comment.
TableSections ReadTable(const fs::path& path) {
  TableSections sections;
  std::ifstream in(path);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    sections[section][line.substr(0, equals)] = line.substr(equals + 1);
  }
  return sections;
}

// Whether a table text can stand as a control's whole text (not a format or a lone sign).
bool IsLabelText(const QString& text) {
  static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}"));
  return !text.contains('%') && letters.match(text).hasMatch();
}

// The English texts of each string table of the suite whose Japanese table has a text of its
// own for them (resources/strings/<table>_1033.txt against <table>_1041.txt, and the Japanese
// tables' "[texts]" lines, which give the Japanese of an English text the code names), by table.
struct EnglishForms {
  std::map<std::string, std::map<QString, QString>> japaneseOf;  // table name -> English -> Japanese
  std::string error;
};

const EnglishForms& TablesEnglishForms() {
  static const EnglishForms forms = [] {
    EnglishForms out;
    const char* source = std::getenv("TORMAVEX_SOURCE_DIR");
    const fs::path folder = source ? fs::path(source) / "resources" / "strings" : fs::path();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
      out.error = "the string tables were not found (TORMAVEX_SOURCE_DIR names the sources)";
      return out;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 9 || name.compare(name.size() - 9, 9, "_1041.txt") != 0) continue;
      const std::string table = name.substr(0, name.size() - 9);
      const TableSections japanese = ReadTable(entry.path());
      const TableSections english = ReadTable(folder / (table + "_1033.txt"));
      std::map<QString, QString>& forms = out.japaneseOf[table];
      const auto add = [&forms](const std::string& en, const std::string& ja) {
        const QString shownEnglish = TableTextShown(en), shownJapanese = TableTextShown(ja);
        if (shownEnglish != shownJapanese && IsLabelText(shownEnglish) && HasJapanese(shownJapanese))
          forms.emplace(shownEnglish, shownJapanese);
      };
      for (const auto& [section, lines] : japanese) {
        if (section == "texts") {
          for (const auto& [en, ja] : lines) add(en, ja);
          continue;
        }
        const auto englishSection = english.find(section);
        if (englishSection == english.end()) continue;
        for (const auto& [key, ja] : lines)
          if (const auto it = englishSection->second.find(key); it != englishSection->second.end()) add(it->second, ja);
      }
    }
    return out;
  }();
  return forms;
}

// The string tables whose texts a program's windows show, by the program's folder: its own and
// those of the libraries it is built with or loaded by (an add-in speaks its host's texts too).
// A folder not listed (the shared windows of common/ and platform/, shown by every program)
// takes every table.
const std::vector<std::string>* ProgramTables(const std::string& program) {
  static const std::map<std::string, std::vector<std::string>> tables = {
      {"pelmora", {"strings", "qvutility", "cif2pkvd", "zeloax3", "zelov5", "zelov6", "reelscope", "pkvdconv", "quillon"}},
      {"addin", {"quillon", "strings"}},
      {"convoya", {"convoya", "pkvdconv"}},
      {"qvutility", {"qvutility", "zelov5"}},
      {"cif2pkvd", {"cif2pkvd"}},
      {"difalo", {"difalo", "zeloax3"}},
      {"lkb", {"lkb"}},
      {"apcmd", {"qvapcmd"}},
      {"netconfig", {"nyvanet"}},
      {"setup", {"gatevo", "tabrise"}},
      {"zeloax3", {"zeloax3"}},
      {"zelov56", {"zelov5", "zelov6"}},
      {"reelscope", {"reelscope"}},
      {"pkvdconv", {"pkvdconv"}},
      {"findkelv", {}},
      {"jd_pkvd_fc", {}},
  };
  const auto it = tables.find(program);
  return it == tables.end() ? nullptr : &it->second;
}

// The Japanese of a text that the program's tables give as the English form of one, if any.
std::optional<QString> JapaneseOf(const QString& text, const std::string& program) {
  const auto& byTable = TablesEnglishForms().japaneseOf;
  const auto lookUp = [&text](const std::map<QString, QString>& forms) -> std::optional<QString> {
    if (const auto it = forms.find(text); it != forms.end()) return it->second;
    return std::nullopt;
  };
  if (const std::vector<std::string>* own = ProgramTables(program)) {
    for (const std::string& table : *own)
      if (const auto it = byTable.find(table); it != byTable.end())
        if (auto japanese = lookUp(it->second)) return japanese;
    return std::nullopt;
  }
  for (const auto& [table, forms] : byTable)
    if (auto japanese = lookUp(forms)) return japanese;
  return std::nullopt;
}

bool IsBareNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  return number.match(text).hasMatch();
}

QString Name(const QWidget& w) {
  const QString id = w.objectName().isEmpty() ? QStringLiteral("(no id)") : w.objectName();
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(w.metaObject()->className()), id);
}

// Inside a control whose texts are data the user edits or picks, not labels.
bool InsideDataControl(const QWidget& w, const QWidget& window) {
  for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTextEdit*>(p) ||
        qobject_cast<const QPlainTextEdit*>(p))
      return true;
    // Inside a list, only its headers carry labels.
    if (qobject_cast<const QAbstractItemView*>(p) && !qobject_cast<const QHeaderView*>(&w)) return true;
  }
  return false;
}

using platform::window::kTitleBarPixels;

class Checker {
 public:
  Checker(QWidget& window, TextLanguage language, const WindowCheckOptions& options, const std::string& program)
      : window_(window), language_(language), options_(options), program_(program) {}

  std::vector<std::string> Run() {
    if (language_ == TextLanguage::kJapanese && !TablesEnglishForms().error.empty())
      findings_.push_back(TablesEnglishForms().error);
    // A title bar shows a '&' as it stands.
    const QString title = window_.windowTitle().section(QStringLiteral(" - ["), 0, 0);
    Text(window_, title, "title", false);
    // A title bar shows the title beside the window's icon and its buttons.
    if (window_.isWindow() && !title.isEmpty())
      Cut(window_, title, QFontMetrics(window_.font()).horizontalAdvance(title) + kTitleBarPixels, window_.width());
    for (QWidget* w : window_.findChildren<QWidget*>()) {
      if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && !tabs->isVisibleTo(&window_)) {
        // A sheet whose tabs stand in rows hides its bar: the rows show the bar's texts.
        auto* sheet = qobject_cast<QTabWidget*>(tabs->parentWidget());
        if (sheet && sheet->isVisibleTo(&window_) && platform::window::tabRowsOf(*sheet)) TabTexts(*tabs);
        continue;
      }
      if (!w->isVisibleTo(&window_) || w->isWindow() || InsideDataControl(*w, window_)) continue;
      if (auto* label = qobject_cast<QLabel*>(w)) Label(*label);
      else if (auto* button = qobject_cast<QAbstractButton*>(w)) Button(*button);
      else if (auto* group = qobject_cast<QGroupBox*>(w)) Group(*group);
      else if (auto* tabs = qobject_cast<QTabBar*>(w)) Tabs(*tabs);
      else if (auto* header = qobject_cast<QHeaderView*>(w)) Header(*header);
      else if (auto* list = qobject_cast<QListView*>(w)) ListItems(*list);
      else if (auto* text = qobject_cast<QPlainTextEdit*>(w); text && text->isReadOnly()) ShownText(*text);
    }
    return findings_;
  }

 private:
  void Add(const QWidget& w, const QString& what) {
    findings_.push_back((Name(w) + QStringLiteral(": ") + what).toStdString());
  }

  // The language and bare-number rules of a text; `value` texts may be numbers.
  void Text(const QWidget& w, const QString& text, const char* what, bool value) {
    if (text.trimmed().isEmpty()) return;
    if (!value && IsBareNumber(text)) Add(w, QStringLiteral("%1 \"%2\" is a bare number").arg(what, text));
    // Data the user gave or chose (a unit, a name) is shown as it stands in either language.
    if (options_.dataControls.count(w.objectName().toStdString())) return;
    if (options_.sameInBothLanguages.count(Shown(text).trimmed().toStdString())) return;
    if (language_ == TextLanguage::kEnglish && HasJapanese(text))
      Add(w, QStringLiteral("%1 \"%2\" is Japanese").arg(what, text));
    if (language_ == TextLanguage::kJapanese && HasEnglishWord(text))
      Add(w, QStringLiteral("%1 \"%2\" is English").arg(what, text));
    if (language_ == TextLanguage::kJapanese) {
      if (const std::optional<QString> japanese = JapaneseOf(Shown(text).trimmed(), program_))
        Add(w, QStringLiteral("%1 \"%2\" is the English form of \"%3\"").arg(what, text, *japanese));
    }
  }

  bool IsValue(const QWidget& w) const { return options_.valueControls.count(w.objectName().toStdString()) > 0; }

  void Cut(const QWidget& w, const QString& text, int needed, int available) {
    if (needed > available) Add(w, QStringLiteral("\"%1\" is cut off (%2 of %3 px)").arg(text).arg(available).arg(needed));
  }

  void Label(const QLabel& label) {
    if (!label.pixmap().isNull() || label.text().isEmpty()) return;
    if (Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::PlainText) return;
    // A label with a buddy shows its mnemonic marker as an underline.
    const QString text = label.buddy() ? Shown(label.text()) : label.text();
    Text(label, text, "label", IsValue(label));
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
      const QRect needed = metrics.boundingRect(room.adjusted(0, 0, 0, 10000), Qt::TextWordWrap, text);
      Cut(label, text, needed.height(), room.height() + 1);
      return;
    }
    const QStringList lines = text.split('\n');
    int widest = 0;
    // Blanks at a line's end show nothing.
    for (const QString& line : lines) {
      qsizetype end = line.size();
      while (end > 0 && line[end - 1].isSpace()) --end;
      // Tabs stand for the room to the next tab stop, as the label draws them.
      widest = std::max(widest, metrics.size(Qt::TextExpandTabs, line.left(end)).width());
    }
    Cut(label, text, widest, room.width() + 1);
    Cut(label, text, static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + metrics.height(), room.height() + 2);
  }

  void Button(const QAbstractButton& button) {
    const QString text = Shown(button.text());
    if (text.isEmpty()) {
      // A push or radio button with neither text nor picture tells the user nothing (check
      // boxes and tool buttons may stand beside their label or show an arrow).
      if (button.icon().isNull() && (qobject_cast<const QPushButton*>(&button) || qobject_cast<const QRadioButton*>(&button)))
        Add(button, QStringLiteral("button shows no text"));
      return;
    }
    Text(button, text, "button", IsValue(button));
    const QFontMetrics metrics(button.font());
    int width = 0;
    for (const QString& line : text.split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle* style = button.style();
    int room = button.width() - 4;
    if (qobject_cast<const QCheckBox*>(&button)) {
      room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).width();
    } else if (qobject_cast<const QRadioButton*>(&button)) {
      room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
    } else if (qobject_cast<const QPushButton*>(&button)) {
      room = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    } else if (const auto* tool = qobject_cast<const QToolButton*>(&button);
               tool && tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
      return;  // the icon tells; the text is a tool tip
    }
    Cut(button, text, width, room + 1);
  }

  // A read-only text shown in a text box that does not scroll (a notice's message): each line
  // whole in the width, every line in the height, as the box lays out its tabs.
  void ShownText(const QPlainTextEdit& edit) {
    const QString text = edit.toPlainText();
    if (text.trimmed().isEmpty()) return;
    const QFontMetrics metrics(edit.font());
    const int tabStop = qRound(edit.tabStopDistance());
    const QRect room = edit.viewport()->contentsRect();
    const QStringList lines = text.split('\n');
    // A message that does not scroll (a log or a file's information scrolls): each line a
    // sentence or a row of its own, in the window's language.
    if (edit.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
      for (const QString& line : lines) Text(edit, line.trimmed(), "text", IsValue(edit));
    if (edit.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && edit.lineWrapMode() == QPlainTextEdit::NoWrap) {
      // As wide as the font measures the line and as the box's own layout sets it (its tab stops
      // and the fonts it falls back to).
      for (const QString& line : lines)
        Cut(edit, line.trimmed(), std::max(metrics.size(Qt::TextExpandTabs, line, tabStop).width(), platform::window::laidOutLineWidth(edit, line)),
            room.width() + 1);
    }
    if (edit.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
      Cut(edit, text.section('\n', -1).trimmed(), static_cast<int>(lines.size()) * metrics.lineSpacing(), room.height() + 2);
  }

  void Group(const QGroupBox& group) {
    const QString title = Shown(group.title());
    if (title.isEmpty()) return;
    Text(group, title, "group", false);
    Cut(group, title, QFontMetrics(group.font()).horizontalAdvance(title) + 8, group.width());
  }

  // The language rules of a bar's tab texts (whether each shows whole is measured where it shows).
  void TabTexts(const QTabBar& tabs) {
    for (int i = 0; i < tabs.count(); ++i)
      if (tabs.isTabVisible(i)) Text(tabs, Shown(tabs.tabText(i)), "tab", false);
  }

  void Tabs(const QTabBar& tabs) {
    const QFontMetrics metrics(tabs.font());
    for (int i = 0; i < tabs.count(); ++i) {
      if (!tabs.isTabVisible(i)) continue;
      const QString text = Shown(tabs.tabText(i));
      Text(tabs, text, "tab", false);
      Cut(tabs, text, metrics.horizontalAdvance(text) + 8, tabs.tabRect(i).width());
    }
    // A sheet's tabs (the bar of a tab widget) each within the part of the bar that shows: not
    // past its end, nor beside or under its scroll arrows (a bar too narrow for its tabs scrolls
    // them).
    if (!qobject_cast<const QTabWidget*>(tabs.parentWidget())) return;
    const QRect room = ShownTabRoom(tabs);
    const bool vertical = IsVertical(tabs);
    for (int i = 0; i < tabs.count(); ++i) {
      const QRect tab = tabs.tabRect(i);
      if (!tabs.isTabVisible(i) || room.contains(tab)) continue;
      const auto [from, to] = vertical ? std::pair{tab.top(), tab.bottom() + 1} : std::pair{tab.left(), tab.right() + 1};
      const auto [shownFrom, shownTo] = vertical ? std::pair{room.top(), room.bottom() + 1} : std::pair{room.left(), room.right() + 1};
      Add(tabs, QStringLiteral("tab \"%1\" is not shown whole (%2 to %3 px of a bar showing %4 to %5 px)")
                    .arg(Shown(tabs.tabText(i)))
                    .arg(from)
                    .arg(to)
                    .arg(shownFrom)
                    .arg(shownTo));
    }
  }

  static bool IsVertical(const QTabBar& tabs) {
    return tabs.shape() == QTabBar::RoundedWest || tabs.shape() == QTabBar::RoundedEast ||
           tabs.shape() == QTabBar::TriangularWest || tabs.shape() == QTabBar::TriangularEast;
  }

  // The part of a tab bar that shows tabs: the bar within its parent, less its scroll arrows.
  static QRect ShownTabRoom(const QTabBar& tabs) {
    QRect room = tabs.rect();
    if (const QWidget* parent = tabs.parentWidget()) room &= QRect(tabs.mapFrom(parent, QPoint(0, 0)), parent->size());
    return TabRoomBesideArrows(tabs, room);
  }

  // The items of a list (a file dialog's side bar, a list of choices): each item's text and its
  // picture whole in the room the list gives the item within its visible part. Their language
  // is not checked: a list's items are mostly data (files, cameras).
  void ListItems(const QListView& list) {
    const QAbstractItemModel* model = list.model();
    const QAbstractItemDelegate* delegate = list.itemDelegate();
    if (!model || !delegate) return;
    const QRect visible = list.viewport()->rect();
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = QFontMetrics(list.font());
    const int icon = list.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list);
    option.decorationSize = list.iconSize().isValid() ? list.iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
      if (list.isRowHidden(row)) continue;
      const QModelIndex index = model->index(row, list.modelColumn(), list.rootIndex());
      const QString text = index.data(Qt::DisplayRole).toString();
      const QRect room = list.visualRect(index).intersected(visible);
      if (text.trimmed().isEmpty() || room.isEmpty()) continue;
      option.rect = list.visualRect(index);
      Cut(list, QStringLiteral("%1 (item %2)").arg(text).arg(row), delegate->sizeHint(option, index).width(), room.width());
    }
  }

  void Header(const QHeaderView& header) {
    if (!header.model() || header.orientation() != Qt::Horizontal) return;
    // The titles of the sections of a selection show bold where the header highlights them.
    QFont font = header.font();
    if (header.highlightSections()) font.setBold(true);
    const QFontMetrics metrics(font);
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
      if (header.isSectionHidden(section) || header.sectionSize(section) <= 0) continue;
      const QString text = header.model()->headerData(section, Qt::Horizontal).toString();
      if (text.trimmed().isEmpty()) continue;
      Text(header, text, "column title", false);
      int widest = 0;
      for (const QString& line : text.trimmed().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
      Cut(header, text.trimmed(), widest + margin, header.sectionSize(section));
    }
  }

  QWidget& window_;
  TextLanguage language_;
  const WindowCheckOptions& options_;
  const std::string program_;
  std::vector<std::string> findings_;
};

}  // namespace

QRect TabRoomBesideArrows(const QTabBar& tabs, QRect room) {
  const bool vertical = tabs.shape() == QTabBar::RoundedWest || tabs.shape() == QTabBar::RoundedEast ||
                        tabs.shape() == QTabBar::TriangularWest || tabs.shape() == QTabBar::TriangularEast;
  for (const QToolButton* arrow : tabs.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (!arrow->isVisibleTo(&tabs) || arrow->arrowType() == Qt::NoArrow) continue;
    const QRect at = arrow->geometry();
    if (vertical) {
      if (at.center().y() > room.center().y()) room.setBottom(std::min(room.bottom(), at.top() - 1));
      else room.setTop(std::max(room.top(), at.bottom() + 1));
    } else if (at.center().x() > room.center().x()) {
      room.setRight(std::min(room.right(), at.left() - 1));
    } else {
      room.setLeft(std::max(room.left(), at.right() + 1));
    }
  }
  return room;
}

std::vector<std::string> CheckWindowTexts(QWidget& window, TextLanguage language, const WindowCheckOptions& options,
                                          const std::string& program) {
  QApplication::processEvents();
  return Checker(window, options.onlyLanguage.value_or(language), options, program).Run();
}

void SaveWindowPicture(QWidget& window, const std::filesystem::path& path) {
  fs::create_directories(path.parent_path());
  QApplication::processEvents();
  // The window with its title above it, as the title bar shows it.
  const QPixmap content = window.grab();
  const QFontMetrics metrics(window.font());
  const int bar = metrics.height() + 8;
  QPixmap picture(content.width(), content.height() + bar);
  picture.fill(QColor(0x1F, 0x4E, 0x9A));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.setFont(window.font());
  painter.drawText(QRect(6, 0, content.width() - 12, bar), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  painter.drawPixmap(0, bar, content);
  painter.end();
  picture.save(QString::fromStdString(path.string()));
}

void KeepWindowPicture(QWidget& window, TextLanguage language, const std::string& name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return;
  SaveWindowPicture(window, fs::path(out) / (language == TextLanguage::kJapanese ? "ja" : "en") / (name + ".png"));
}

void ExpectWindowWhole(QWidget& window, TextLanguage language, const std::string& name,
                       const WindowCheckOptions& options, const std::string& program) {
  KeepWindowPicture(window, language, name);
  const std::vector<std::string> findings = CheckWindowTexts(window, language, options, program);
  const std::string lines = std::accumulate(findings.begin(), findings.end(), std::string(),
                                            [](std::string all, const std::string& line) { return all + "\n  " + line; });
  EXPECT_TRUE(findings.empty()) << name << ":" << lines;
}

}  // namespace pelmora::uitest
