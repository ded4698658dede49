#include "PlainCellDelegate.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QStyle>

namespace tarvo {
namespace {

// A brush the item sets, if any.
bool SetBrush(const QVariant& value, QBrush* brush) {
    if (!value.canConvert<QBrush>()) return false;
    *brush = value.value<QBrush>();
    return brush->style() != Qt::NoBrush;
}

}  // namespace

void PlainCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QBrush brush;
    if (SetBrush(index.data(Qt::BackgroundRole), &brush)) painter->fillRect(option.rect, brush);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QColor colour = SetBrush(index.data(Qt::ForegroundRole), &brush)
                              ? brush.color()
                              : option.palette.color(group, QPalette::Text);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int flags = (alignment.isValid() ? alignment.toInt() : int(option.displayAlignment)) |
                      Qt::TextSingleLine;
    // The margin the style gives an item's text.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    painter->save();
    painter->setPen(colour);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(margin, 0, -margin, 0), flags, text);
    painter->restore();
}

}  // namespace tarvo
