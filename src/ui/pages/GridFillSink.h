#pragma once
// GridFillSink: hands what a page fill reads on the worker to the window's
// thread, in order, where the pages draw it into the page's grid. A grid
// gone meanwhile (its page was rebuilt) takes nothing.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "module/PageFill.h"
#include "toolkit/ParamGrid.h"

namespace tarvo {

class PagesController;

class GridFillSink final : public IPageFillSink {
  public:
    GridFillSink(PagesController* pages, ParamGrid* grid);

    void LayOut(uint8_t rowCount) override;
    void Rows(const std::vector<ShownRow>& rows) override;
    void Value(int index, const ShownRow& row, float value) override;

  private:
    template <typename F>
    void Post(F draw);

    PagesController* pages_;
    QPointer<ParamGrid> grid_;
};

}  // namespace tarvo
