/*
 * Disables a set of registered widgets while an operation runs, then gives each back the enabled
 * state it should have afterwards. SetBusy(true) records and disables every live widget except
 * keepUsable_, which is spared only for that one call. While a widget is held, the event filter
 * catches enable changes made by other code, records them as wanted and keeps the widget disabled.
 * SetBusy(false) applies what was wanted. applying_ marks this class's own changes so the filter
 * ignores them.
 */
#include "OperationControls.h"

#include <QEvent>

namespace tarvo {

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

// Null and already registered widgets are ignored. Widgets that have been destroyed are dropped
// first, so the list does not grow as pages are rebuilt.
void OperationControls::Add(QWidget* control) {
    if (!control || Find(control)) return;
    // Row buttons go with their pages; their entries go too.
    std::erase_if(controls_, [](const Control& c) { return c.widget.isNull(); });
    controls_.push_back({control, control->isEnabled(), false});
    control->installEventFilter(this);
    // A widget added during an operation is held at once, keeping the enabled state it had as its
    // wanted state.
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
        // keepUsable_ stays as it is, so that tab switching can cancel a fill.
        if (busy && c.widget != keepUsable_) {
            c.wanted = c.widget->isEnabled();
            c.held = true;
            c.widget->setEnabled(false);
        } else if (!busy && c.held) {
            c.held = false;
            c.widget->setEnabled(c.wanted);
        }
    }
    applying_ = false;
    // The exemption lasts for one operation only; the next one disables that widget too.
    if (busy) keepUsable_ = nullptr;
}

// Code that checks whether a control is enabled should ask here: a held widget reports its wanted
// state, not its forced false.
bool OperationControls::Wanted(const QWidget* control) const {
    const Control* c = Find(control);
    if (!c) return control && control->isEnabled();
    return c->held ? c->wanted : c->widget->isEnabled();
}

bool OperationControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !applying_) {
        Control* c = Find(watched);
        if (c && c->held && c->widget) {
            // Someone's own code changed it during the operation: remember
            // what it wants and keep it held.
            c->wanted = c->widget->isEnabled();
            // Disabling is kept, since it already matches the held state; an enable is undone at
            // once.
            if (c->wanted) {
                applying_ = true;
                c->widget->setEnabled(false);
                applying_ = false;
            }
        }
    }
    // The event still reaches the widget.
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvo
