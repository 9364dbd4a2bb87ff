#pragma once
// Building the controls of the option pages in code: every control carries its id as object
// name, radios are not auto-exclusive (the pages check and uncheck them themselves), and the
// page's value handlers are plain member calls that a test reaches without clicking.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <string>

#include "common/ui/DialogControls.h"

namespace pelmora::options_detail {

// A group box with a grid inside, added to the page's grid at (row, column).
QGroupBox* AddGroup(QWidget* page, QGridLayout* grid, int id, const QString& caption, int row, int column,
                    int columnSpan = 1);
QGridLayout* GridOf(QWidget* box);

QRadioButton* AddRadio(QWidget* box, int id, const QString& text, int row, int column = 0);
QCheckBox* AddCheck(QWidget* box, int id, const QString& text, int row, int column = 0, int span = 1);
QComboBox* AddCombo(QWidget* box, int id, int row, int column = 1);
QLineEdit* AddEdit(QWidget* box, int id, int row, int column = 1);
QLabel* AddLabel(QWidget* box, int id, const QString& text, int row, int column = 0, int span = 1);
QPushButton* AddButton(QWidget* box, int id, const QString& text, int row, int column = 2);
UpDown* AddUpDown(QWidget* box, int id, int upDelta, int row, int column = 2);

// Checks `id` and unchecks the other ids (0 checks none).
void CheckRadioIn(const QWidget* root, std::initializer_list<int> ids, int id);
bool IsChecked(const QWidget* root, int id);
void SetChecked(const QWidget* root, int id, bool on);
// The combo box's items and selection by text; false when no item has the text.
bool SelectComboText(const QWidget* root, int id, const std::string& text);
std::string ComboText(const QWidget* root, int id);
// Moves a control by (dx, dy) in the page's coordinates (for the JD-compatible layouts).
void MoveControlTo(const QWidget* root, int id, const QWidget* place);

// The text of a string id as a QString.
QString Str(int id);

}  // namespace pelmora::options_detail
