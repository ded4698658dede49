#include "ParamPage.h"

#include <QVBoxLayout>

#include "toolkit/ParamGrid.h"

namespace tarvo {

TParamPage::TParamPage(uint8_t group, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ParamPage%1").arg(group));
    grid_ = new ParamGrid(this);
    grid_->setObjectName(QStringLiteral("ParamGrid%1").arg(group));
    grid_->SetTag(group);
    // The page's column widths (60 px for "参数地址") are made for 12 px text.
    QFont font = grid_->font();
    font.setPixelSize(12);
    grid_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

}  // namespace tarvo
