/*
 * Builds a window holding one WaveformPlot that fills it with no margins. Each appended value is
 * handed to the plot as a float, and the point count is read back from the plot.
 */
#include "GraphForm.h"

#include <QVBoxLayout>

#include "toolkit/WaveformPlot.h"

namespace tarvo {

TGraphFrm::TGraphFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GraphFrm"));
    setWindowTitle(QStringLiteral("显示波形"));
    resize(617, 419);
    Chart1 = new WaveformPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart1);
}

void TGraphFrm::AppendPoint(double y) {
    Chart1->Append(static_cast<float>(y));
}

qsizetype TGraphFrm::PointCount() const {
    return Chart1->Count();
}

}  // namespace tarvo
