#include "CommInfoForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "session/FileChooser.h"
#include "toolkit/IMessages.h"
#include "toolkit/LogView.h"
#include "toolkit/QtMessages.h"
#include "toolkit/SystemReason.h"

namespace tarvo {
namespace {

// A splitter whose least size leaves out a part folded away (size 0): the
// window may then be as narrow as what it shows.
class FoldingSplitter : public QSplitter {
  public:
    FoldingSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
        connect(this, &QSplitter::splitterMoved, this, [this] { updateGeometry(); });
    }
    QSize minimumSizeHint() const override {
        const QList<int> shown = sizes();
        QSize least(0, 0);
        for (int i = 0; i < count(); ++i) {
            QWidget* part = widget(i);
            if (part->isHidden() || (i < shown.size() && shown[i] == 0)) continue;
            const QSize m = part->minimumSizeHint().expandedTo(part->minimumSize());
            least.rwidth() += m.width() + (i > 0 ? handleWidth() : 0);
            least.setHeight(std::max(least.height(), m.height()));
        }
        return least;
    }
};

// Room for the transaction table's columns beside the hex lines.
constexpr int kTransactionViewWidth = 800;

QFont TahomaFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TCommInfoFrm::TCommInfoFrm(IMessages* messages, FileChooser* files, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window),
      messages_(messages ? messages : &DefaultMessages()),
      files_(files ? files : &DefaultFileChooser()),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("CommInfoFrm"));
    setFont(TahomaFont(11));
    resize(435, 643);

    RichEdit1 = new LogView(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFont(TahomaFont(16));
    RichEdit1->SetLogWindow(this);
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));

    QWidget* panel = BuildButtonPanel();

    // The hex lines and their buttons as they always were, on the left.
    auto* lines = new QWidget(this);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(RichEdit1, 1);
    column->addWidget(panel);
    Splitter = new FoldingSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("CommSplitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(lines);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);

    connect(ClearMemoBtn, &QPushButton::clicked, this, &TCommInfoFrm::ClearMemoBtnClick);
    connect(SaveMemoBtn, &QPushButton::clicked, this, &TCommInfoFrm::SaveMemoBtnClick);
    RetranslateUi();
}

void TCommInfoFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TCommInfoFrm::RetranslateUi() {
    setWindowTitle(tr("通讯信息"));
    ClearMemoBtn->setText(tr("清除通讯信息"));
    SaveMemoBtn->setText(tr("输出通讯信息到文件"));
}

QWidget* TCommInfoFrm::BuildButtonPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(67);
    ClearMemoBtn = new QPushButton(panel);
    ClearMemoBtn->setObjectName(QStringLiteral("ClearMemoBtn"));
    ClearMemoBtn->setFont(TahomaFont(16));
    ClearMemoBtn->setMinimumWidth(134);
    SaveMemoBtn = new QPushButton(panel);
    SaveMemoBtn->setObjectName(QStringLiteral("SaveMemoBtn"));
    SaveMemoBtn->setFont(TahomaFont(16));
    SaveMemoBtn->setMinimumWidth(175);
    // Where they always were (50 px in, 18 px apart, 41 px high), in a row
    // that gives the window its least width: the hex lines never narrower
    // than their buttons.
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(50, 13, 8, 13);
    row->setSpacing(18);
    for (QPushButton* b : {ClearMemoBtn, SaveMemoBtn}) {
        b->setFixedHeight(41);
        row->addWidget(b);
    }
    row->addStretch(1);
    return panel;
}

void TCommInfoFrm::SetTransactionView(QWidget* view) {
    const int linesWidth = width();
    Splitter->addWidget(view);
    Splitter->setStretchFactor(1, 1);
    // Where the screen has room only for the hex lines (the window opened
    // over the main window's live values) the record folds away; its handle
    // at the right edge brings it back.
    Splitter->setCollapsible(1, true);
    resize(linesWidth + kTransactionViewWidth, height());
    Splitter->setSizes({linesWidth, kTransactionViewWidth});
}

QSize TCommInfoFrm::LinesMinimum() const {
    const QWidget* lines = Splitter->widget(0);
    return {lines->minimumSizeHint().width() + Splitter->handleWidth(), minimumSizeHint().height()};
}

void TCommInfoFrm::FoldTransactions() {
    if (Splitter->count() < 2) return;
    Splitter->setSizes({Splitter->width(), 0});
    Splitter->updateGeometry();
    // The window's least size follows now, so that it may be made narrower.
    layout()->activate();
}

void TCommInfoFrm::SetCloseHandler(std::function<void()> handler) {
    closeHandler_ = std::move(handler);
}

QString TCommInfoFrm::ProposedFileName(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return tr("通讯信息%1年%2月%3日 %4时%5分%6秒.txt")
        .arg(QString::number(d.year()), two(d.month()), two(d.day()), two(t.hour()),
             two(t.minute()), two(t.second()));
}

void TCommInfoFrm::ClearMemoBtnClick() {
    RichEdit1->ClearLines();
}

void TCommInfoFrm::SaveMemoBtnClick() {
    const QString path = files_->SaveFileName(this, FileKind::TextLog, ProposedFileName(clock_()));
    if (path.isEmpty()) return;
    QString reason;
    if (!RichEdit1->SavePlainText(path, &reason))
        messages_->Error(this, tr("无法保存文件 %1：%2").arg(path, SystemReasonText(reason)));
}

void TCommInfoFrm::FormClose() {
    SavedLeft = x();
    SavedTop = y();
    if (closeHandler_) closeHandler_();
}

void TCommInfoFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace tarvo
