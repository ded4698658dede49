#pragma once
// The tab "总线" ("Bus"): the modules a sweep of the line found, one row
// each (what they are, their state, their figures from the record, the
// channels showing special values), ticked for polling; a line of what the
// sweep heard besides and of its outcome; the live values of the polled
// modules as a table of modules x channels. Widgets only: the bus
// controller fills them.
#include <QWidget>
#include <cstdint>
#include <vector>

#include "BusRow.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

struct BusModule;
class RecordStats;

class BusPage : public QWidget {
    Q_OBJECT
  public:
    // The bus table's columns.
    enum Column {
        kAddress,  // ticked: polled
        kIdentity,
        kFirmware,
        kCatalogue,
        kChannels,
        kState,
        kAnswers,
        kTimeouts,
        kCrcErrors,
        kP50,
        kP99,
        kSpecial,
        kColumnCount
    };
    // The values table: the address, eight channels, both cold junctions.
    static constexpr int kValueColumns = 1 + 8 + 2;

    explicit BusPage(QWidget* parent = nullptr);

    void Clear();
    // A row for a module found, ticked.
    void AddModule(const BusModule& module);
    // The row of a module that now answers at another address.
    void ShowModule(int row, const BusModule& module);
    void ShowLive(int row, const BusRowLive& live, int channelCount);
    // The record's figures of `slave` (none yet: zeros and no times).
    void ShowFigures(int row, const RecordStats& stats, uint8_t slave);
    // The live values of `module` in its row of the values table (a module
    // not polled has none).
    void ShowValues(const BusModule& module, const BusRowLive& live);
    // The values table's rows: one per polled module, in table order.
    void ListPolled(const std::vector<const BusModule*>& modules);
    bool Ticked(int row) const;
    void SetTicked(int row, bool ticked);
    // The row selected in the table; -1 when none.
    int SelectedRow() const;
    void RetranslateUi();

    QPushButton* OpenBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    // Commissioning: the selected module's address, the ticked modules
    // against a file.
    QPushButton* AssignBtn = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* CheckBtn = nullptr;
    QTableWidget* BusTable = nullptr;
    QLabel* NoteLabel = nullptr;
    QTableWidget* ValuesTable = nullptr;

  signals:
    void TicksChanged();
    void OpenRequested(int row);

  private:
    void BuildBusTable();
    void BuildValuesTable();
    static QString CatalogueWord(int32_t firmware);
    void SetCell(QTableWidget* table, int row, int col, const QString& text);
    std::vector<uint8_t> valueRowSlaves_;  // the address each values row shows
};

}  // namespace tarvo
