/*
 * Fills a read-only table with a row per slave from the monitor's summaries. Show sizes the table
 * to the summary count, creates each cell once (right-aligning all but the module column), and
 * afterwards rewrites only texts that changed. The module column stretches while the others fit
 * their contents. RetranslateUi sets the header texts in Column order.
 */
#include "SlaveFiguresTable.h"

#include <QHeaderView>

#include "monitor/LineMonitor.h"

namespace tarvo {
namespace {

// A negative time means no figure yet and shows as an empty cell; otherwise one decimal is shown,
// so 12.345 gives "12.3".
QString Ms(double ms) {
    return ms < 0 ? QString() : QString::number(ms, 'f', 1);
}

}  // namespace

SlaveFiguresTable::SlaveFiguresTable(QWidget* parent) : QTableWidget(0, Columns, parent) {
    setObjectName(QStringLiteral("SlaveFiguresTable"));
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(Module, QHeaderView::Stretch);
    RetranslateUi();
}

void SlaveFiguresTable::RetranslateUi() {
    setHorizontalHeaderLabels({tr("从站"), tr("仪表"), tr("轮询周期ms"), tr("应答p50 ms"),
                               tr("应答p99 ms"), tr("应答"), tr("异常"), tr("无应答"),
                               tr("无请求")});
}

void SlaveFiguresTable::Show(const std::vector<SlaveSummary>& figures, const LineMonitor& monitor) {
    // Rows past the new count are dropped. New rows start with no items, which the loop below
    // creates.
    setRowCount(static_cast<int>(figures.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const SlaveSummary& s = figures[static_cast<size_t>(row)];
        const QString module = QString::fromStdString(monitor.IdentityOf(s.slave));
        // The array is indexed by Column, so the texts must stay in the enum's order.
        const QString texts[Columns] = {QString::number(s.slave),
                                        module,
                                        Ms(s.pollMs),
                                        Ms(s.responseP50Ms),
                                        Ms(s.responseP99Ms),
                                        QString::number(s.exchanges),
                                        QString::number(s.exceptions),
                                        QString::number(s.unanswered),
                                        QString::number(s.unasked)};
        for (int column = 0; column < Columns; ++column) {
            QTableWidgetItem* cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                if (column != Module) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(row, column, cell);
            }
            // Comparing first avoids setting a cell's text again on every refresh when the figure
            // is the same.
            if (cell->text() != texts[column]) cell->setText(texts[column]);
        }
    }
}

}  // namespace tarvo
