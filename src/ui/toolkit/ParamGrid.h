#pragma once
// The string grid of a parameter page: fixed header row and fixed columns,
// per-cell editors chosen by the owner (text, whole number, real number,
// drop-down list, button), read-only cells, cell buttons and a number format
// per cell. Cells are addressed column first, (col, row), as the pages name
// them. Writing past the last row grows the grid, so no placed row is lost.
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QPushButton;

namespace tarvo {

class ParamGrid : public QTableWidget {
    Q_OBJECT
  public:
    enum class EditorKind { None, Text, Integer, Real, List, Button };

    using EditorTypeHandler = std::function<void(ParamGrid&, int col, int row, EditorKind&)>;
    // `isNumber` is false when the cell holds text; `format` comes in as the
    // default and may be replaced ("%d", "%0.3f" ...).
    using FloatFormatHandler =
        std::function<void(ParamGrid&, int col, int row, bool isNumber, QString& format)>;
    using EditorPropHandler = std::function<void(ParamGrid&, int col, int row, QStringList&)>;
    using ButtonClickHandler = std::function<void(ParamGrid&, int col, int row)>;

    explicit ParamGrid(QWidget* parent = nullptr);

    // What the owner keeps in the grid (a page keeps its group number).
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Empties every cell: texts, read-only marks and buttons; the size stays.
    void ClearCells();
    void SetFixedColumns(int count);
    int FixedColumns() const { return fixedColumns_; }
    void SetEditing(bool on);
    void SetBanding(bool on);
    // Lets the user drag row heights and column widths. Row 0 keeps the
    // header texts for the program; the user then sees them in a header bar
    // whose section edges can be dragged.
    void SetSizing(bool on);
    void SetDefaultFloatFormat(const QString& format) { defaultFormat_ = format; }
    const QString& DefaultFloatFormat() const { return defaultFormat_; }
    // Texts of row 0, from column 0 on.
    void SetHeaders(const QStringList& texts);

    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);
    void SetCellInt(int col, int row, long long value);
    // Printed in the format the float-format handler chooses for the cell.
    void SetCellFloat(int col, int row, double value);
    // Shows entry `position` of the cell's list (filled by the editor
    // properties handler first); false, cell unchanged, when there is none.
    bool SelectListEntry(int col, int row, int position);

    void SetCellReadOnly(int col, int row, bool readOnly);
    bool CellReadOnly(int col, int row) const;
    // A button filling the cell; its click reaches the button-click handler
    // after the click has been delivered, so the handler may refill the grid.
    void AddCellButton(int col, int row, const QString& caption);
    QPushButton* CellButton(int col, int row) const;

    // The cell read as a whole number / real number; false when it holds none.
    bool CellInt(int col, int row, long long* value) const;
    bool CellFloat(int col, int row, double* value) const;
    // Position of the cell's text in its list; -1 when not in it.
    int ListPosition(int col, int row);

    void SetEditorTypeHandler(EditorTypeHandler handler) { editorType_ = std::move(handler); }
    void SetFloatFormatHandler(FloatFormatHandler handler) { floatFormat_ = std::move(handler); }
    void SetEditorPropHandler(EditorPropHandler handler) { editorProp_ = std::move(handler); }
    void SetButtonClickHandler(ButtonClickHandler handler) { buttonClick_ = std::move(handler); }

    // The editor the cell gets now (None for fixed and read-only cells).
    EditorKind EditorFor(int col, int row);
    // The entries of the cell's drop-down list, as the handler supplies them.
    QStringList ListEntries(int col, int row);

    // `value` printed by a format of the kinds "%d" and "%[0][width][.N]f";
    // any other format falls back to `fallback`, then to six decimals.
    static QString FormatNumber(double value, const QString& format, const QString& fallback);

  private:
    QTableWidgetItem* EnsureItem(int col, int row);
    bool IsFixed(int col, int row) const;
    void StyleFixed(QTableWidgetItem* item) const;

    int tag_ = 0;
    int fixedColumns_ = 0;
    bool sizing_ = false;
    QString defaultFormat_ = QStringLiteral("%0.6f");
    EditorTypeHandler editorType_;
    FloatFormatHandler floatFormat_;
    EditorPropHandler editorProp_;
    ButtonClickHandler buttonClick_;
};

}  // namespace tarvo
