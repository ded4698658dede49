#pragma once
// TParamPage: the tab sheet of one parameter group. It owns the grid that
// fills it; the grid keeps the group number in its tag.
#include <QWidget>

namespace tarvo {

class ParamGrid;

class TParamPage : public QWidget {
    Q_OBJECT
  public:
    TParamPage(uint8_t group, QWidget* parent = nullptr);

    ParamGrid* Grid() const { return grid_; }

  private:
    ParamGrid* grid_;
};

}  // namespace tarvo
