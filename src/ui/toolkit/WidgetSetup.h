#pragma once
// Two steps every window takes when it builds its controls: naming a widget
// as the object it stands for (desktop automation and the tests find it by
// that name) and giving text a size in pixels, so the layout does not
// follow the screen's dots per inch.
#include <QFont>
#include <QString>

namespace tarvo {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QFont PixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace tarvo
