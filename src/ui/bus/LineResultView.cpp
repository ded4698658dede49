/*
 * Shows the result of a run over several modules in a reusable dialog. Show clears both tables,
 * then calls AddModule once per outcome in the given order. AddModule appends the module's row and
 * calls AddParam for each parameter behind it. Only after that loop does Show fill the summary,
 * the parameters label and the table's visibility, because those read the finished row counts. The
 * written and confirmed columns are shown only for an apply run.
 */
#include "LineResultView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "module/ModuleConnection.h"
#include "texts/CompareTexts.h"
#include "texts/LineApplyTexts.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Rows are read only and selected whole, each row is 22 px high, and the last column stretches to
// fill the width.
QTableWidget* NewTable(int columns, QWidget* parent, const char* name) {
    auto* table = Named(new QTableWidget(0, columns, parent), name);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(22);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFont(PixelFont(14));
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The tooltip repeats the text so that a cell cut short by a narrow column can still be read in
// full. Each call makes a new item, which the table takes ownership of.
void SetCell(QTableWidget* table, int row, int col, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    table->setItem(row, col, item);
}

// A result that needs the technician's eye stands out; a clean one is
// quietly green.
QBrush ResultBrush(LineModuleResult result) {
    // Skipped and Cancelled break out of the switch and end on the grey below, as does any value
    // the switch does not list.
    switch (result) {
        case LineModuleResult::Confirmed:
            return QColor(206, 239, 206);
        case LineModuleResult::Differs:
            return QColor(255, 226, 160);
        case LineModuleResult::Incomplete:
        case LineModuleResult::Unread:
            return QColor(255, 190, 190);
        case LineModuleResult::Skipped:
        case LineModuleResult::Cancelled:
            break;
    }
    return QColor(225, 225, 225);
}

// Rows of the same name sit on every channel's page: the page tells them
// apart.
std::string ParamLabel(const std::string& group, const std::string& name) {
    // A group "A" with the name "B" gives "A / B"; an empty group gives "B" alone.
    return group.empty() ? name : group + " / " + name;
}

}  // namespace

// The save button starts hidden. Close accepts the dialog. With stretch factors 3 and 2, the
// modules table gets three fifths of any spare height and the parameters table two fifths.
LineResultView::LineResultView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LineResultView"));
    SummaryLabel = Named(new QLabel(this), "LineSummaryLabel");
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ModulesTable = NewTable(kColumns, this, "LineModulesTable");
    ParamsLabel = Named(new QLabel(this), "LineParamsLabel");
    ParamsTable = NewTable(kParamColumns, this, "LineParamsTable");
    SaveRecordBtn = Named(new QPushButton(tr("保存批次记录…"), this), "SaveBatchRecordBtn");
    SaveRecordBtn->hide();
    CloseBtn = Named(new QPushButton(tr("关闭"), this), "LineResultCloseBtn");
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ModulesTable->setHorizontalHeaderLabels({tr("地址"), tr("识别文本"), tr("结果"), tr("已写入"),
                                             tr("已确认"), tr("差异"), tr("说明")});
    ParamsTable->setHorizontalHeaderLabels(
        {tr("仪表地址"), tr("参数"), tr("文件中的值"), tr("仪表中的值")});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveRecordBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SummaryLabel);
    layout->addWidget(ModulesTable, 3);
    layout->addWidget(ParamsLabel);
    layout->addWidget(ParamsTable, 2);
    layout->addLayout(buttons);
    resize(1000, 620);
}

void LineResultView::Show(Run run, const QString& fileName,
                          const std::vector<LineModuleOutcome>& outcomes,
                          const std::string& linkName) {
    const bool apply = run == Run::Apply;
    setWindowTitle(apply ? tr("应用配置文件") : tr("与文件比较"));
    // Clearing both tables first lets the same dialog show another run without keeping the
    // previous rows.
    ModulesTable->setRowCount(0);
    ParamsTable->setRowCount(0);
    // Every count starts at zero. The lambda's operator[] inserts zero for a result no module had,
    // so that result is left out of the summary.
    std::map<LineModuleResult, int> counts;
    for (const LineModuleOutcome& outcome : outcomes) {
        ++counts[outcome.result];
        AddModule(run, outcome, linkName);
    }
    // A check writes nothing, so its written and confirmed columns would carry nothing.
    ModulesTable->setColumnHidden(kWritten, !apply);
    ModulesTable->setColumnHidden(kConfirmed, !apply);

    QStringList parts;
    const auto count = [&](LineModuleResult result, const QString& text) {
        if (counts[result] > 0) parts << text.arg(counts[result]);
    };
    // The order of these calls fixes the order of the summary. For example, 3 Confirmed and 2
    // Differs out of 5 applied gives the "5台" head followed by "3台已确认，2台有差异".
    count(LineModuleResult::Confirmed, apply ? tr("%1台已确认") : tr("%1台与文件一致"));
    count(LineModuleResult::Differs, tr("%1台有差异"));
    count(LineModuleResult::Incomplete, tr("%1台未完成"));
    count(LineModuleResult::Skipped, tr("%1台已跳过"));
    count(LineModuleResult::Unread, tr("%1台未读取"));
    count(LineModuleResult::Cancelled, tr("%1台已取消"));
    // The two texts put the file name and the count in different places. Because arg fills the
    // lowest-numbered placeholder first, fileName always lands in %1 and the count in %2.
    SummaryLabel->setText((apply ? tr("文件“%1”应用到%2台仪表：") : tr("%2台仪表与文件“%1”比较："))
                              .arg(fileName)
                              .arg(outcomes.size()) +
                          parts.join(tr("，")));
    // This has to come after the loop, because the row count is only final once every AddModule
    // has run.
    ParamsLabel->setText(
        ParamsTable->rowCount() == 0
            ? (apply ? tr("没有未确认的参数") : Q(NoDifferencesText()))
            : (apply ? tr("未确认的参数（未完成的仪表）与未能应用的值：") : tr("差异：")));
    ParamsTable->setVisible(ParamsTable->rowCount() > 0);
    ModulesTable->resizeColumnsToContents();
    ParamsTable->resizeColumnsToContents();
}

void LineResultView::AddModule(Run run, const LineModuleOutcome& outcome,
                               const std::string& linkName) {
    const int row = ModulesTable->rowCount();
    ModulesTable->insertRow(row);
    // A channel count of zero is taken to mean the module was not identified, and its identity
    // cell is left blank.
    const bool identified = outcome.info.channelCount != 0;
    SetCell(ModulesTable, row, kAddress, QString::number(outcome.address));
    SetCell(ModulesTable, row, kIdentity, identified ? Q(IdentityText(outcome.info)) : QString());
    SetCell(ModulesTable, row, kResult, Q(LineResultWordOf(outcome)));
    // The item exists because SetCell has just created it in this row.
    ModulesTable->item(row, kResult)->setBackground(ResultBrush(outcome.result));
    SetCell(ModulesTable, row, kWritten, QString::number(outcome.Written()));
    SetCell(ModulesTable, row, kConfirmed, QString::number(outcome.Confirmed()));
    SetCell(ModulesTable, row, kDiffering, QString::number(outcome.differences.size()));
    SetCell(ModulesTable, row, kDetail, Q(LineResultDetail(outcome, linkName)));

    // In an apply run, each planned write whose state is not Verified gets a row. The file's text
    // goes in the file column and the state's text in the module column. Verified writes are
    // listed nowhere.
    if (run == Run::Apply) {
        // Nothing counts as written that was not read back: every other
        // planned write is listed with what became of it.
        for (const RestoreItem& item : outcome.report.items)
            if (item.state != WriteState::Verified)
                AddParam(outcome.address, ParamLabel(item.param.group, item.param.name),
                         item.param.text, UnconfirmedStateText(item.state));
    }
    // Differences are listed for both kinds of run. The false side goes to the file column and the
    // true side to the module column, matching the header order.
    for (const ConfigDifference& difference : outcome.differences)
        AddParam(outcome.address, ParamLabel(difference.group, difference.name),
                 DifferenceSideText(difference, false), DifferenceSideText(difference, true));
}

void LineResultView::AddParam(uint8_t address, const std::string& name,
                              const std::string& fileValue, const std::string& moduleValue) {
    // Rows are appended, so parameters keep the order of the outcomes and, within a module, the
    // order of its items and then its differences.
    const int row = ParamsTable->rowCount();
    ParamsTable->insertRow(row);
    SetCell(ParamsTable, row, kParamAddress, QString::number(address));
    SetCell(ParamsTable, row, kParamName, Q(name));
    SetCell(ParamsTable, row, kFileValue, Q(fileValue));
    SetCell(ParamsTable, row, kModuleValue, Q(moduleValue));
}

}  // namespace tarvo
