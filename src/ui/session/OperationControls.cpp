#include "OperationControls.h"

#include <QEvent>

namespace tarvo {
namespace {

// The state a control's own code gave it. isEnabled() is false also while an
// ancestor is disabled (the page tabs hold the row buttons), which is not the
// button's own wish and must not outlive the operation.
bool OwnWish(const QWidget* control) {
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

}  // namespace

OperationControls::Control* OperationControls::Find(const QObject* widget) {
    for (Control& c : controls_)
        if (c.widget == widget) return &c;
    return nullptr;
}

const OperationControls::Control* OperationControls::Find(const QObject* widget) const {
    for (const Control& c : controls_)
        if (c.widget == widget) return &c;
    return nullptr;
}

void OperationControls::Add(QWidget* control) {
    if (!control || Find(control)) return;
    // Row buttons go with their pages; their entries go too.
    std::erase_if(controls_, [](const Control& c) { return c.widget.isNull(); });
    controls_.push_back({control, OwnWish(control), false});
    control->installEventFilter(this);
    if (busy_) {
        controls_.back().held = true;
        applying_ = true;
        control->setEnabled(false);
        applying_ = false;
    }
}

void OperationControls::SetBusy(bool busy) {
    busy_ = busy;
    applying_ = true;
    for (Control& c : controls_) {
        if (!c.widget) continue;
        if (busy && c.widget != keepUsable_) {
            c.wanted = OwnWish(c.widget);
            c.held = true;
            c.widget->setEnabled(false);
        } else if (!busy && c.held) {
            c.held = false;
            c.widget->setEnabled(c.wanted);
        }
    }
    applying_ = false;
    if (busy) keepUsable_ = nullptr;
}

bool OperationControls::Wanted(const QWidget* control) const {
    const Control* c = Find(control);
    if (!c) return control && OwnWish(control);
    return c->held ? c->wanted : OwnWish(c->widget);
}

bool OperationControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !applying_) {
        Control* c = Find(watched);
        if (c && c->held && c->widget) {
            // Someone's own code changed it during the operation: remember
            // what it wants and keep it held.
            c->wanted = OwnWish(c->widget);
            if (c->wanted) {
                applying_ = true;
                c->widget->setEnabled(false);
                applying_ = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvo
