#pragma once
// The controls that would start another operation or touch the connection:
// all disabled while an operation runs. Each keeps the state its own code
// gives it: enabling one while the operation runs is remembered and applied
// when the operation ends, so no handler has to know an operation runs.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace tarvo {

class OperationControls : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void Add(QWidget* control);
    // Leaves `control` (already added) usable during the operation that
    // starts next, e.g. the page tabs during a page fill.
    void KeepUsableNext(QWidget* control) { keepUsable_ = control; }
    void SetBusy(bool busy);
    bool Busy() const { return busy_; }
    // The state `control`'s own code gave it (its current one when idle).
    bool Wanted(const QWidget* control) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Control {
        QPointer<QWidget> widget;
        bool wanted = true;
        bool held = false;  // disabled by this object for the operation under way
    };
    Control* Find(const QObject* widget);
    const Control* Find(const QObject* widget) const;

    std::vector<Control> controls_;
    QPointer<QWidget> keepUsable_;
    bool busy_ = false;
    bool applying_ = false;
};

}  // namespace tarvo
