/*
 * Each sink call copies its arguments into a lambda and queues it through Post on the controller's
 * thread. The draws therefore run there in the order the worker made the calls.
 */
#include "GridFillSink.h"

#include <QMetaObject>

#include "PagesController.h"
#include "module/ParamStatus.h"

namespace tarvo {

GridFillSink::GridFillSink(PagesController* pages, ParamGrid* grid) : pages_(pages), grid_(grid) {}

template <typename F>
void GridFillSink::Post(F draw) {
    PagesController* pages = pages_;
    // The copied QPointer is checked when the lambda runs, so a grid deleted between posting and
    // running makes the draw a no-op.
    QPointer<ParamGrid> grid = grid_;
    QMetaObject::invokeMethod(
        pages,
        [pages, grid, draw] {
            if (grid) draw(pages, grid.data());
        },
        Qt::QueuedConnection);
}

void GridFillSink::LayOut(uint8_t rowCount) {
    Post([rowCount](PagesController* pages, ParamGrid* grid) {
        pages->LayOutFillGrid(grid, rowCount);
    });
}

void GridFillSink::Rows(const std::vector<ShownRow>& rows) {
    Post([rows](PagesController* pages, ParamGrid* grid) { pages->PlaceFillRows(grid, rows); });
}

void GridFillSink::Value(int index, const ShownRow& row, float value) {
    Post([=](PagesController* pages, ParamGrid* grid) {
        pages->PlaceFillValue(grid, index, row, value);
    });
}

}  // namespace tarvo
