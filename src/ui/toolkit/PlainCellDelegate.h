#pragma once
// Draws a table's cells as plain text on their background: the text in its
// foreground colour (the palette's otherwise), aligned as the item says, a
// selected cell in the palette's highlight. A table of live values repaints
// every cell several times a second; the style's full item drawing (check
// box, icon, focus frame, and the text laid out twice, once to measure it)
// cost the window most of its time there. For cells that are text only.
//
// The glyphs of the characters drawn are looked up once per font and drawn
// as they are: figures need no shaping, and shaping each cell's text anew at
// every repaint was most of what was left. A text with a character the font
// has no glyph of its own for (or one wider than its cell) is laid out as
// usual.
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QStyledItemDelegate>

class QGlyphRun;

namespace tarvo {

class PlainCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    // The text as glyphs of `font` placed from x = 0 on the baseline, and its
    // width; false if some character has no glyph of its own.
    bool Lookup(const QFont& font, const QString& text, QGlyphRun* run, qreal* width) const;

    mutable QFont font_;
    mutable QRawFont raw_;
    mutable qreal ascent_ = 0, descent_ = 0;
    mutable QHash<char16_t, Glyph> glyphs_;
};

}  // namespace tarvo
