/*
 * Builds one parameter group's tab sheet: the group's grid, plus a red line above it that is shown
 * only while the page is marked as not read. The mark keeps a function for its text, not the text
 * itself, so the line can be rebuilt in whatever language is in force.
 */
#include "ParamPage.h"

#include <QEvent>
#include <QLabel>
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
    notRead_ = new QLabel(this);
    notRead_->setObjectName(QStringLiteral("NotReadLabel"));
    notRead_->setWordWrap(true);
    notRead_->setStyleSheet(QStringLiteral("color: red;"));
    notRead_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notRead_);
    layout->addWidget(grid_);
}

void TParamPage::MarkNotRead(std::function<QString()> why) {
    why_ = std::move(why);
    ShowMark();
}

void TParamPage::MarkRead() {
    why_ = nullptr;
    ShowMark();
}

void TParamPage::ShowMark() {
    // why_ is asked on every showing, so a change of language gives a fresh text. Taking the mark
    // off only hides the label and leaves its old text in place.
    if (why_) notRead_->setText(why_());
    notRead_->setVisible(static_cast<bool>(why_));
}

void TParamPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class handles the event first; the mark is then redrawn in the new language.
    if (event->type() == QEvent::LanguageChange) ShowMark();
}

}  // namespace tarvo
