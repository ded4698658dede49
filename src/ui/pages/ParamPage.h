#pragma once
// TParamPage: the tab sheet of one parameter group. It owns the grid that
// fills it; the grid keeps the group number in its tag. Above the grid, a
// line in red says when the page was not read whole (its fill failed or was
// cancelled): what it shows then is not what the module holds.
#include <QWidget>
#include <functional>

class QLabel;

namespace tarvo {

class ParamGrid;

class TParamPage : public QWidget {
    Q_OBJECT
  public:
    TParamPage(uint8_t group, QWidget* parent = nullptr);

    ParamGrid* Grid() const { return grid_; }

    // Marks the page as not read, with `why` in the language in force
    // (asked again after a change of language); MarkRead takes the mark off.
    void MarkNotRead(std::function<QString()> why);
    void MarkRead();
    bool NotRead() const { return static_cast<bool>(why_); }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void ShowMark();

    ParamGrid* grid_;
    QLabel* notRead_;
    std::function<QString()> why_;
};

}  // namespace tarvo
