/*
 * A QTableWidget for editing parameters. Row 0 holds column titles and the first fixedColumns_
 * columns hold labels; those "fixed" cells are grey and can never be edited. The grid asks
 * callbacks for what varies per cell: editorType_ gives a cell's editor kind, editorProp_ its list
 * entries, floatFormat_ its number format, and buttonClick_ is told about button presses, each
 * with the grid passed in. CellEditorDelegate asks EditorFor and ListEntries every time an edit
 * starts. EnsureItem creates cells on demand and adds rows but never columns, so the column count
 * must be set first.
 */
#include "ParamGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <cmath>

namespace tarvo {
namespace {

const QColor kFixedColour(236, 236, 236);
// The read-only request is stored in its own data role, separate from the item flags, so it
// survives the flag changes made for fixed cells.
constexpr int kReadOnlyRole = Qt::UserRole + 1;
// More digits than a double carries only prints noise.
constexpr int kMaxDecimals = 17;

// Asks the grid which editor a cell gets, and builds it.
class CellEditorDelegate : public QStyledItemDelegate {
  public:
    explicit CellEditorDelegate(ParamGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row();
        // For None, or any kind not listed, no editor is returned, so the edit does not open.
        switch (grid_->EditorFor(col, row)) {
            case ParamGrid::EditorKind::Text:
                return new QLineEdit(parent);
            case ParamGrid::EditorKind::Integer:
                // The integer pattern also accepts partial input such as "-" or an empty field
                // while typing.
                return NumberEdit(parent, QStringLiteral("[-+]?[0-9]*"));
            case ParamGrid::EditorKind::Real:
                // Only the characters of a number; the value is judged on writing.
                return NumberEdit(parent,
                                  QStringLiteral("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?"));
            case ParamGrid::EditorKind::List: {
                auto* box = new QComboBox(parent);
                box->setEditable(false);
                // The entries are fetched anew for each edit, so the callback can change them
                // between edits.
                box->addItems(grid_->ListEntries(col, row));
                return box;
            }
            default:
                return nullptr;
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Text that is not in the list gives index -1, so the box opens with nothing selected.
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A box with no selection leaves the cell unchanged.
            if (box->currentIndex() >= 0) model->setData(index, box->currentText());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The text is stored as typed, even an incomplete number; CellInt and CellFloat check
            // it when it is read.
            model->setData(index, line->text());
        }
    }

  private:
    static QWidget* NumberEdit(QWidget* parent, const QString& pattern) {
        auto* edit = new QLineEdit(parent);
        // The validator is parented to the edit, so it is deleted along with the editor.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        return edit;
    }

    ParamGrid* grid_;
};

}  // namespace

ParamGrid::ParamGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    setItemDelegate(new CellEditorDelegate(this));
    // Editing stays off until SetEditing(true).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ParamGrid::ClearCells() {
    // The item objects are deleted, but the row and column counts stay. In sizing mode the header
    // labels are blanked too.
    if (sizing_) setHorizontalHeaderLabels(QStringList(columnCount(), QString()));
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            removeCellWidget(row, col);
            delete takeItem(row, col);
        }
    }
}

void ParamGrid::SetFixedColumns(int count) {
    // IsFixed reads this at once for read-only checks, but the grey style is applied only to items
    // created after the call.
    fixedColumns_ = count;
}

void ParamGrid::SetEditing(bool on) {
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void ParamGrid::SetBanding(bool on) {
    setAlternatingRowColors(on);
}

void ParamGrid::SetSizing(bool on) {
    sizing_ = on;
    horizontalHeader()->setVisible(on);
    verticalHeader()->setVisible(on);
    // In sizing mode the titles move into the horizontal header, so row 0 is hidden.
    if (rowCount() > 0) setRowHidden(0, on);
    if (!on) return;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Row numbers would mean nothing to the user: the bar is only a handle.
    verticalHeader()->setFixedWidth(10);
}

void ParamGrid::SetHeaders(const QStringList& texts) {
    if (sizing_) {
        setHorizontalHeaderLabels(texts);
        // The vertical header gets blank labels, because it serves only as a resize handle.
        setVerticalHeaderLabels(QStringList(rowCount(), QString()));
        if (rowCount() > 0) setRowHidden(0, true);
    }
    for (int col = 0; col < texts.size(); ++col) {
        // The titles also always go into row 0, which is fixed and so never editable.
        QTableWidgetItem* item = EnsureItem(col, 0);
        item->setText(texts[col]);
        item->setTextAlignment(Qt::AlignCenter);
    }
}

QString ParamGrid::CellText(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void ParamGrid::SetCellText(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = EnsureItem(col, row)) it->setText(text);
}

void ParamGrid::SetCellInt(int col, int row, long long value) {
    SetCellText(col, row, QString::number(value));
}

void ParamGrid::SetCellFloat(int col, int row, double value) {
    QString format = defaultFormat_;
    // The callback may replace the format for this one cell.
    if (floatFormat_) floatFormat_(*this, col, row, true, format);
    // For example, the format "%.3f" and the value 1.5 give "1.500".
    SetCellText(col, row, FormatNumber(value, format, defaultFormat_));
}

bool ParamGrid::SelectListEntry(int col, int row, int position) {
    const QStringList entries = ListEntries(col, row);
    // A position outside the list returns false and leaves the cell unchanged.
    if (position < 0 || position >= entries.size()) return false;
    SetCellText(col, row, entries[position]);
    return true;
}

void ParamGrid::SetCellReadOnly(int col, int row, bool readOnly) {
    QTableWidgetItem* it = EnsureItem(col, row);
    if (!it) return;
    it->setData(kReadOnlyRole, readOnly);
    const Qt::ItemFlags flags = it->flags();
    // A fixed cell stays non-editable even when readOnly is false; the role still records what was
    // asked.
    it->setFlags(readOnly || IsFixed(col, row) ? flags & ~Qt::ItemIsEditable
                                               : flags | Qt::ItemIsEditable);
}

bool ParamGrid::CellReadOnly(int col, int row) const {
    // Fixed cells are read-only whatever the stored role says.
    if (IsFixed(col, row)) return true;
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(kReadOnlyRole).toBool();
}

void ParamGrid::AddCellButton(int col, int row, const QString& caption) {
    if (!EnsureItem(col, row)) return;
    auto* button = new QPushButton(caption);
    // col and row are captured by value, so the button always reports the cell it was created for.
    connect(button, &QPushButton::clicked, this, [this, col, row] {
        // Delivered later: the handler may clear the grid, which deletes this
        // button, and a button must not be deleted inside its own signal.
        QMetaObject::invokeMethod(
            this,
            [this, col, row] {
                if (buttonClick_) buttonClick_(*this, col, row);
            },
            Qt::QueuedConnection);
    });
    setCellWidget(row, col, button);
}

QPushButton* ParamGrid::CellButton(int col, int row) const {
    return qobject_cast<QPushButton*>(cellWidget(row, col));
}

bool ParamGrid::CellInt(int col, int row, long long* value) const {
    bool ok = false;
    // Surrounding spaces are ignored; empty or non-integer text gives false and leaves *value
    // unchanged.
    const long long v = CellText(col, row).trimmed().toLongLong(&ok);
    if (ok && value) *value = v;
    return ok;
}

bool ParamGrid::CellFloat(int col, int row, double* value) const {
    bool ok = false;
    const double v = CellText(col, row).trimmed().toDouble(&ok);
    if (ok && value) *value = v;
    // *value is written whenever the text parses, but infinity and NaN still return false.
    return ok && std::isfinite(v);
}

int ParamGrid::ListPosition(int col, int row) {
    // The result is -1 when the cell's text is not one of the entries.
    return int(ListEntries(col, row).indexOf(CellText(col, row)));
}

ParamGrid::EditorKind ParamGrid::EditorFor(int col, int row) {
    // Positions outside the grid, and read-only or fixed cells, get no editor.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return EditorKind::None;
    if (CellReadOnly(col, row)) return EditorKind::None;
    EditorKind kind = EditorKind::Text;
    // When there is no callback, or it leaves kind as it is, the cell gets a Text editor.
    if (editorType_) editorType_(*this, col, row, kind);
    return kind;
}

QStringList ParamGrid::ListEntries(int col, int row) {
    QStringList entries;
    if (editorProp_) editorProp_(*this, col, row, entries);
    return entries;
}

QString ParamGrid::FormatNumber(double value, const QString& format, const QString& fallback) {
    // The pattern is "%", an optional 0, an optional width, an optional ".precision", then d or f.
    // For example, "%08.3f" matches with 3 decimals; the width is ignored.
    static const QRegularExpression kFormat(QStringLiteral("^%0?[0-9]*(?:\\.([0-9]+))?([df])$"));
    const QRegularExpressionMatch m = kFormat.match(format);
    if (!m.hasMatch()) {
        // An invalid format retries with the fallback, and an invalid fallback retries with
        // "%0.6f". For example, the call (v, "x", "y") becomes (v, "y", "%0.6f"), then (v,
        // "%0.6f", "%0.6f"), which matches, so the recursion ends.
        if (fallback != format) return FormatNumber(value, fallback, QStringLiteral("%0.6f"));
        return QString::number(value, 'f', 6);
    }
    // Infinity and NaN are printed by Qt's default conversion, whatever the format.
    if (!std::isfinite(value)) return QString::number(value);
    if (m.captured(2) == QLatin1String("d")) {
        const double whole = std::trunc(value);
        // Beyond 64 bits the integer form has no meaning; keep the digits.
        if (std::fabs(whole) >= 9.2e18) return QString::number(whole, 'f', 0);
        return QString::number(static_cast<long long>(whole));
    }
    const int decimals =
        m.captured(1).isEmpty() ? 6 : std::min(m.captured(1).toInt(), kMaxDecimals);
    return QString::number(value, 'f', decimals);
}

QTableWidgetItem* ParamGrid::EnsureItem(int col, int row) {
    // A column beyond the count returns null, while a row beyond the count grows the table.
    if (row < 0 || col < 0 || col >= columnCount()) return nullptr;
    if (row >= rowCount()) setRowCount(row + 1);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        // Fixed cells get their style only here, when the item is created.
        if (IsFixed(col, row)) StyleFixed(it);
        setItem(row, col, it);
    }
    return it;
}

bool ParamGrid::IsFixed(int col, int row) const {
    return row == 0 || col < fixedColumns_;
}

void ParamGrid::StyleFixed(QTableWidgetItem* item) const {
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(kFixedColour);
}

}  // namespace tarvo
