#include "GraphForm.h"

namespace tarvo {

TGraphFrm::TGraphFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("显示波形"));
    resize(617, 419);
}

void TGraphFrm::AppendPoint(double) {}
qsizetype TGraphFrm::PointCount() const { return 0; }

}  // namespace tarvo
