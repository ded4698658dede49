#pragma once
// What one feature of the main window does that others act on: the signals
// of one wired to the slots of another. The window adds what only it can do
// (its settings file, its tabs) through the hooks.
#include <QString>
#include <cstdint>
#include <functional>

#include "WindowLayout.h"

class QObject;

namespace tarvo {

struct WiringHooks {
    // Before a port is opened again: the window saves its settings and
    // drops the earlier connection's measurements.
    std::function<void()> connecting;
    // A module answered: the window shows its parameters.
    std::function<void()> connected;
    // Where a calibration point goes; empty: the maintenance feature.
    std::function<void(uint16_t address, uint16_t adAddress, const QString& pointName,
                       const QString& captionText, uint8_t decimals)>
        calibrateParam;
};

// `context` owns the connections made to the hooks.
void WireFeatures(QObject* context, const WindowFeatures& features, const WiringHooks& hooks);

// After a change of language: every feature redraws its texts; the port,
// polling and the pages' values are left as they are.
void RetranslateFeatures(const WindowFeatures& features);

}  // namespace tarvo
