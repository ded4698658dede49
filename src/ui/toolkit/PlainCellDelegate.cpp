/*
 * Paints each cell in two steps: it fills the background, using the highlight when the cell is
 * selected and the item's background brush otherwise, then draws the display text in a colour
 * chosen the same way. Lookup turns the text into a glyph run from glyph indexes and advances
 * cached per font, and paint places that run by hand from the alignment flags. When Lookup fails
 * or the text is wider than its box, QPainter::drawText lays the text out instead. The font, raw
 * font, metrics and glyph table are mutable members shared by all paint calls and refilled
 * whenever a different font arrives.
 */
#include "PlainCellDelegate.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>

namespace tarvo {
namespace {

// A brush the item sets, if any.
bool SetBrush(const QVariant& value, QBrush* brush) {
    // A variant that holds no brush counts as no brush, and so does a brush of style NoBrush, so
    // the caller falls back to the palette.
    if (!value.canConvert<QBrush>()) return false;
    *brush = value.value<QBrush>();
    return brush->style() != Qt::NoBrush;
}

// A disabled view wins over everything else; otherwise an active window uses the Normal group and
// an inactive one the Inactive group, so a selection in a background window gets the Inactive
// highlight.
QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

// Glyphs are cached per UTF-16 unit, and the whole cache is dropped when the font differs from the
// last one. Positions accumulate the advances: for "12" with advances 7 and 7, the glyphs sit at x
// 0 and 7 and the width is 14.
bool PlainCellDelegate::Lookup(const QFont& font, const QString& text, QGlyphRun* run,
                               qreal* width) const {
    // raw_ is also invalid on first use, so the font is loaded on the first call.
    if (!raw_.isValid() || font != font_) {
        font_ = font;
        raw_ = QRawFont::fromFont(font);
        const QFontMetricsF metrics(font);
        ascent_ = metrics.ascent();
        descent_ = metrics.descent();
        glyphs_.clear();
        // A font with no raw form comes back here on every call and returns false, so paint always
        // falls back to drawText for it.
        if (!raw_.isValid()) return false;
    }
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        auto at = glyphs_.constFind(c.unicode());
        if (at == glyphs_.constEnd()) {
            Glyph glyph;
            int count = 1;
            // A surrogate or a character the font lacks: the layout's
            // fall-backs know better.
            if (c.isSurrogate() || !raw_.glyphIndexesForChars(&c, 1, &glyph.index, &count) ||
                count != 1 || glyph.index == 0)
                return false;
            // Only the horizontal advance is kept, because every glyph sits on one baseline.
            QPointF advance;
            if (!raw_.advancesForGlyphIndexes(&glyph.index, &advance, 1)) return false;
            glyph.advance = advance.x();
            at = glyphs_.insert(c.unicode(), glyph);
        }
        indexes.push_back(at->index);
        positions.push_back(QPointF(x, 0));
        x += at->advance;
    }
    run->setRawFont(raw_);
    run->setGlyphIndexes(indexes);
    run->setPositions(positions);
    *width = x;
    return true;
}

void PlainCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QPalette::ColorGroup group = GroupOf(option);
    const bool selected = option.state & QStyle::State_Selected;
    QBrush brush;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else if (SetBrush(index.data(Qt::BackgroundRole), &brush))
        painter->fillRect(option.rect, brush);
    // An empty text needs nothing past the background, so the pen, font and glyph work are
    // skipped.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    QColor colour;
    if (selected)
        colour = option.palette.color(group, QPalette::HighlightedText);
    else if (SetBrush(index.data(Qt::ForegroundRole), &brush))
        colour = brush.color();
    else
        colour = option.palette.color(group, QPalette::Text);
    // The item's own alignment overrides the view's default, and TextSingleLine keeps the drawText
    // fallback on one line.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int flags = (alignment.isValid() ? alignment.toInt() : int(option.displayAlignment)) |
                      Qt::TextSingleLine;
    // The margin the style gives an item's text.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The style's horizontal focus-frame margin plus one pixel is trimmed from each side of the
    // cell.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRectF box = QRectF(option.rect).adjusted(margin, 0, -margin, 0);
    // save and restore keep the pen and font changes from reaching the next cell painted with the
    // same painter.
    painter->save();
    painter->setPen(colour);
    QGlyphRun run;
    qreal width = 0;
    // The glyph path is taken only when every character has a cached glyph and the text fits the
    // box; otherwise the text goes to ordinary layout.
    if (Lookup(option.font, text, &run, &width) && width <= box.width()) {
        // visualAlignment turns leading and trailing alignment into left and right for a
        // right-to-left view.
        const Qt::Alignment h = QStyle::visualAlignment(option.direction, Qt::Alignment(flags));
        qreal x = box.left();
        if (h & Qt::AlignRight)
            x = box.right() - width;
        else if (h & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        // y is the baseline. Top alignment puts it one ascent below the box top, and centring
        // places the ascent-plus-descent block in the middle: a box of height 24 with ascent 11
        // and descent 3 gives y = top + 5 + 11 = top + 16.
        qreal y = box.top() + ascent_;
        if (flags & Qt::AlignBottom)
            y = box.bottom() - descent_;
        else if (flags & Qt::AlignVCenter)
            y = box.top() + (box.height() - ascent_ - descent_) / 2 + ascent_;
        painter->drawGlyphRun(QPointF(x, y), run);
    } else {
        painter->setFont(option.font);
        painter->drawText(box, flags, text);
    }
    painter->restore();
}

}  // namespace tarvo
