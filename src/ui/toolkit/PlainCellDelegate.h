#pragma once
// Draws a table's cells as plain text on their background: the text in its
// foreground colour (the palette's otherwise), aligned as the item says. A
// table of live values repaints every cell several times a second; the
// style's full item drawing (check box, icon, focus frame, and the text laid
// out twice, once to measure it) cost the window most of its time there.
// For cells that are text only, without selection.
#include <QStyledItemDelegate>

namespace tarvo {

class PlainCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace tarvo
