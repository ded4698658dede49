#pragma once
// The line monitor's figures per slave as a table: the module heard (its
// identity text, or none), the other master's poll period, the response
// time p50 and p99, answers, exceptions, unanswered requests and replies to
// no request heard.
#include <QTableWidget>
#include <vector>

#include "monitor/SlaveFigures.h"

namespace tarvo {

class LineMonitor;

class SlaveFiguresTable : public QTableWidget {
    Q_OBJECT
  public:
    enum Column {
        Slave,
        Module,
        Poll,
        ResponseP50,
        ResponseP99,
        Exchanges,
        Exceptions,
        Unanswered,
        Unasked,
        Columns
    };

    explicit SlaveFiguresTable(QWidget* parent = nullptr);
    // The figures now, a row a slave.
    void Show(const std::vector<SlaveSummary>& figures, const LineMonitor& monitor);
    void RetranslateUi();
};

}  // namespace tarvo
