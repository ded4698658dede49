/*
 * Shows measurements as time curves, one per row of the incoming messages, up to
 * TrendCurves::kCurveCount. Each message is appended to curves_, which owns the series. Chart1
 * draws them through pointers set once in BuildPlot, and DataAppended tells it to redraw. The
 * ticks in ChannelList decide which curves are visible. A row stays hidden until a module's
 * messages include it. The toolbar switches the axis between elapsed and clock time, resets the
 * view and holds the display. It also exports the plot as an image, or the visible curves within
 * the visible time range as CSV.
 */
#include "GraphForm.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "TrendExport.h"
#include "files/WholeFile.h"
#include "session/FileChooser.h"
#include "texts/FailureTexts.h"
#include "toolkit/IMessages.h"
#include "toolkit/QtMessages.h"
#include "toolkit/TrendPlot.h"

namespace tarvo {
namespace {

// Distinct on white and for the common kinds of colour blindness as far as
// ten colours go; the first is the red the single waveform always had.
const QColor kColours[TrendCurves::kCurveCount] = {
    QColor(220, 20, 20),  QColor(31, 119, 180), QColor(44, 160, 44), QColor(148, 103, 189),
    QColor(255, 127, 14), QColor(23, 190, 207), QColor(140, 86, 75), QColor(227, 119, 194),
    QColor(90, 90, 90),   QColor(188, 189, 34)};

// A 16×16 transparent icon with a 14×4 bar in the curve's colour across rows 6 to 9.
QIcon Swatch(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 6, 14, 4), colour);
    return QIcon(pixmap);
}

}  // namespace

// A null messages or file-chooser argument falls back to the shared default.
TGraphFrm::TGraphFrm(QWidget* parent, IMessages* messages, FileChooser* files)
    : QWidget(parent, Qt::Window),
      messages_(messages ? messages : &DefaultMessages()),
      files_(files ? files : &DefaultFileChooser()) {
    setObjectName(QStringLiteral("GraphFrm"));
    resize(900, 520);
    // Started before anything is appended, so AppendMeasurement stamps times in milliseconds since
    // construction.
    elapsed_.start();
    BuildPlot();
    BuildChannelList();
    QLayout* tools = BuildTools();

    auto* body = new QHBoxLayout;
    body->addWidget(Chart1, 1);
    body->addWidget(ChannelList);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addLayout(body, 1);
    HintLabel = new QLabel(this);
    HintLabel->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(HintLabel);
    RetranslateUi();
}

void TGraphFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TGraphFrm::RetranslateUi() {
    setWindowTitle(tr("显示波形"));
    HintLabel->setText(
        tr("滚轮缩放时间（在纵轴上或按住Ctrl：缩放数值），左键框选放大，"
           "右键拖动平移，双击或“复位”显示全部"));
    AxisLabel->setText(tr("横轴："));
    AxisBox->setItemText(0, tr("经过时间(秒)"));
    AxisBox->setItemText(1, tr("时钟时间"));
    ResetBtn->setText(tr("复位"));
    PauseBtn->setText(PauseBtn->isChecked() ? tr("继续显示") : tr("暂停显示"));
    ExportPngBtn->setText(tr("导出图片"));
    ExportCsvBtn->setText(tr("导出数据"));
    // The curves keep their points and ticks; only their names change.
    std::vector<TrendCurve> curves = Chart1->Curves();
    for (int c = 0; c < TrendCurves::kCurveCount; ++c) {
        const QString label = QString::fromStdString(TrendCurves::Label(c));
        ChannelList->item(c)->setText(label);
        if (size_t(c) < curves.size()) curves[size_t(c)].label = label;
    }
    Chart1->SetCurves(std::move(curves));
}

void TGraphFrm::BuildPlot() {
    Chart1 = new TrendPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetOrigin(curves_.Origin());
    std::vector<TrendCurve> plotCurves;
    for (int c = 0; c < TrendCurves::kCurveCount; ++c)
        plotCurves.push_back(TrendCurve{QString::fromStdString(TrendCurves::Label(c)), kColours[c],
                                        &curves_.Series(c), false});
    Chart1->SetCurves(std::move(plotCurves));
}

void TGraphFrm::BuildChannelList() {
    ChannelList = new QListWidget(this);
    ChannelList->setObjectName(QStringLiteral("ChannelList"));
    ChannelList->setFixedWidth(120);
    for (int c = 0; c < TrendCurves::kCurveCount; ++c) {
        auto* item = new QListWidgetItem(
            Swatch(kColours[c]), QString::fromStdString(TrendCurves::Label(c)), ChannelList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setHidden(true);  // until a module shows it has this row
    }
    // The row equals the curve index because items are added in curve order and never moved. The
    // signal also fires on the setText calls in RetranslateUi, which reapply the same visibility.
    connect(ChannelList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Chart1->SetCurveVisible(size_t(ChannelList->row(item)), item->checkState() == Qt::Checked);
    });
}

QLayout* TGraphFrm::BuildTools() {
    AxisBox = new QComboBox(this);
    AxisBox->setObjectName(QStringLiteral("AxisBox"));
    // Two empty items that RetranslateUi names; index 1 selects clock time, index 0 elapsed time.
    AxisBox->addItems({QString(), QString()});
    connect(AxisBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { Chart1->SetClockAxis(index == 1); });
    ResetBtn = new QPushButton(this);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    connect(ResetBtn, &QPushButton::clicked, Chart1, &TrendPlot::ResetView);
    PauseBtn = new QPushButton(this);
    PauseBtn->setObjectName(QStringLiteral("PauseBtn"));
    PauseBtn->setCheckable(true);
    // On a language change, RetranslateUi sets this text again from isChecked.
    connect(PauseBtn, &QPushButton::toggled, this, [this](bool held) {
        Chart1->SetHeld(held);
        PauseBtn->setText(held ? tr("继续显示") : tr("暂停显示"));
    });
    ExportPngBtn = new QPushButton(this);
    ExportPngBtn->setObjectName(QStringLiteral("ExportPngBtn"));
    connect(ExportPngBtn, &QPushButton::clicked, this,
            [this] { ExportClicked(QStringLiteral("png")); });
    ExportCsvBtn = new QPushButton(this);
    ExportCsvBtn->setObjectName(QStringLiteral("ExportCsvBtn"));
    connect(ExportCsvBtn, &QPushButton::clicked, this,
            [this] { ExportClicked(QStringLiteral("csv")); });

    auto* tools = new QHBoxLayout;
    AxisLabel = new QLabel(this);
    tools->addWidget(AxisLabel);
    tools->addWidget(AxisBox);
    tools->addSpacing(12);
    tools->addWidget(ResetBtn);
    tools->addWidget(PauseBtn);
    tools->addStretch(1);
    tools->addWidget(ExportPngBtn);
    tools->addWidget(ExportCsvBtn);
    return tools;
}

void TGraphFrm::AppendMeasurement(const MeasurementMessage& message, int defaultIndex) {
    AppendMeasurementAt(message, defaultIndex, elapsed_.elapsed());
}

void TGraphFrm::AppendMeasurementAt(const MeasurementMessage& message, int defaultIndex,
                                    int64_t ms) {
    // The rows are listed again only when the message's value count differs from the one last
    // listed.
    curves_.Append(message, ms);
    if (curves_.ValueCount() != shownRows_) ShowRows();
    // A negative defaultIndex means no default curve. A curve is ticked only when the default
    // moves to it. If the default stays on curve 2, a user's untick survives later messages until
    // the default moves elsewhere and back.
    const int curve =
        defaultIndex < 0 ? -1 : TrendCurves::CurveOf(size_t(defaultIndex), message.values.size());
    if (curve >= 0 && curve != defaultCurve_) SetCurveTicked(curve, true);
    defaultCurve_ = curve;
    // Called last, after the series and the ticks have been updated.
    Chart1->DataAppended();
}

void TGraphFrm::ShowRows() {
    shownRows_ = curves_.ValueCount();
    std::array<bool, TrendCurves::kCurveCount> present{};
    // Marks the curves that the current value count maps its rows to; CurveOf may map a row to no
    // curve (-1).
    for (size_t i = 0; i < shownRows_; ++i) {
        const int curve = TrendCurves::CurveOf(i, shownRows_);
        if (curve >= 0) present[curve] = true;
    }
    // A row of an earlier module stays listed while it has points to show.
    for (int c = 0; c < TrendCurves::kCurveCount; ++c)
        ChannelList->item(c)->setHidden(!present[c] && curves_.Series(c).Count() == 0);
}

bool TGraphFrm::CurveTicked(int curve) const {
    return ChannelList->item(curve)->checkState() == Qt::Checked;
}

void TGraphFrm::SetCurveTicked(int curve, bool ticked) {
    ChannelList->item(curve)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QDateTime TGraphFrm::Now() const {
    // A set clock_ replaces the system clock.
    return clock_ ? clock_() : QDateTime::currentDateTime();
}

void TGraphFrm::ExportClicked(const QString& suffix) {
    // The name is the translated prefix, then Now() as yyyyMMdd_HHmmss, then the suffix.
    const QString name =
        tr("趋势_%1.%2").arg(Now().toString(QStringLiteral("yyyyMMdd_HHmmss")), suffix);
    const bool png = suffix == QLatin1String("png");
    const QString path = files_->SaveFileName(this, png ? FileKind::Image : FileKind::Csv, name);
    // An empty path ends the export without a message.
    if (path.isEmpty()) return;
    if (png)
        ExportPng(path);
    else
        ExportCsv(path);
}

bool TGraphFrm::ExportPng(const QString& path) {
    // The plot as shown, legend included, without the cursor readout.
    if (!Chart1->grab().save(path, "PNG")) {
        messages_->Error(this, tr("无法保存图片：%1").arg(path));
        return false;
    }
    return true;
}

bool TGraphFrm::ExportCsv(const QString& path) {
    std::vector<ExportedCurve> shown;
    // Only the ticked curves are exported, under their current labels.
    for (const TrendCurve& c : Chart1->Curves())
        if (c.visible) shown.push_back({c.label.toStdString(), c.series});
    // The export covers only the time span now shown.
    const TrendPlot::Range view = Chart1->Visible();
    const std::string text = TrendCsv(shown, view.x0, view.x1, curves_.Origin());
    // Whole or not at all: an export cut short would pass for a full one.
    FileFailure failure;
    // WriteWholeFile fills failure, which is turned into the reason shown.
    if (!WriteWholeFile(path, QByteArray::fromStdString(text), &failure)) {
        messages_->Error(
            this, tr("无法保存数据：%1").arg(QString::fromStdString(FileFailureText(failure))));
        return false;
    }
    return true;
}

}  // namespace tarvo
