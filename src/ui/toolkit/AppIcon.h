#pragma once
// The tool's icon for its windows. Qt here has no SVG reader, so the picture
// of packaging/tarvo-max.svg (the icon installed for menus) is painted
// again from the same coordinates on a 128-unit canvas.
#include <QIcon>

namespace tarvo {

QIcon AppIcon();

}  // namespace tarvo
