#include "WaveformPlot.h"

namespace tarvo {

WaveformPlot::WaveformPlot(QWidget* parent) : QWidget(parent) {}
void WaveformPlot::Append(float) {}
qsizetype WaveformPlot::Count() const { return 0; }
size_t WaveformPlot::MemoryBytes() const { return 0; }

}  // namespace tarvo
