/*
 * Connects the main window's feature controllers so that one feature's signals drive the slots of
 * others. WireFeatures runs three groups. The connection's lifecycle signals feed the pages, the
 * live values, the log and the bus. The pages and maintenance share button enabling and the
 * progress display. The bus sweep borrows the line from the connection and hands it back.
 * Connections made to lambdas and hooks use `context` as their receiver, so they end when it is
 * destroyed; RetranslateFeatures only asks every feature to redraw its texts.
 */
#include "WindowWiring.h"

#include <QPushButton>

#include "bus/BusController.h"
#include "commlog/CommLogController.h"
#include "config/ConfigController.h"
#include "connection/ConnectionController.h"
#include "linemonitor/LineMonitorController.h"
#include "maintenance/MaintenanceController.h"
#include "measurement/MeasurementController.h"
#include "pages/PagesController.h"
#include "scan/ScanController.h"

namespace tarvo {
namespace {

// Several slots listen to one signal, and Qt calls them in the order they were connected. On
// Connecting, the hook and EndRecording run before RememberUnlocked; on ModuleConnected, the pages
// and values are told before the window's hook.
void WireConnection(QObject* context, const WindowFeatures& f, const WiringHooks& hooks) {
    ConnectionController* c = f.connection;
    MeasurementController* values = f.measurement;
    QObject::connect(c, &ConnectionController::OpenRequested, f.commLog,
                     &CommLogController::ShowCommInfoChkClick);
    // The hooks are captured by value, so the caller's WiringHooks need not outlive this call.
    QObject::connect(c, &ConnectionController::Connecting, context, [hooks, values] {
        if (hooks.connecting) hooks.connecting();
        // A recording describes one connection.
        values->EndRecording();
    });
    QObject::connect(c, &ConnectionController::Connecting, f.pages,
                     &PagesController::RememberUnlocked);
    QObject::connect(c, &ConnectionController::ModuleConnected, f.pages,
                     &PagesController::ModuleConnected);
    QObject::connect(c, &ConnectionController::ModuleConnected, values,
                     &MeasurementController::ModuleConnected);
    // An empty `connected` hook makes no connection at all, rather than one that calls an empty
    // function.
    if (hooks.connected)
        QObject::connect(c, &ConnectionController::ModuleConnected, context, hooks.connected);
    QObject::connect(c, &ConnectionController::ModuleForgotten, f.pages,
                     &PagesController::ForgetModule);
    QObject::connect(c, &ConnectionController::ModuleForgotten, values,
                     &MeasurementController::ClearValues);
    QObject::connect(c, &ConnectionController::ModuleReturned, values,
                     &MeasurementController::ModuleReturned);
    QObject::connect(c, &ConnectionController::ModuleReturned, f.pages,
                     &PagesController::ModuleReturned);
    QObject::connect(c, &ConnectionController::LinkLost, values,
                     &MeasurementController::GreyLiveValues);
    QObject::connect(c, &ConnectionController::PortError, f.commLog,
                     &CommLogController::LogPortError);
    QObject::connect(f.scan, &ScanController::UseRequested, c, &ConnectionController::UseScanFind);
    // The monitor opens the port for reading only once the master let go.
    QObject::connect(f.lineMonitor, &LineMonitorController::ReleasePortRequested, c,
                     &ConnectionController::ReleasePort);
}

// The duplicate and file buttons follow the pages: they are enabled once PagesBuilt fires and
// disabled again on PagesRemoved.
void WirePages(QObject* context, const WindowFeatures& f, const WiringHooks& hooks) {
    PagesController* p = f.pages;
    MaintenanceController* m = f.maintenance;
    // Copying and the files work on the parameters the code unlocked.
    auto needPages = [m, config = f.config](bool enabled) {
        m->DuplicateBtn->setEnabled(enabled);
        config->EnableConfigButtons(enabled);
    };
    QObject::connect(p, &PagesController::PagesBuilt, context, [needPages] { needPages(true); });
    QObject::connect(p, &PagesController::PagesRemoved, context, [needPages] { needPages(false); });
    // When set, the hook replaces MaintenanceController::CalibrateParam; CalibrationRequested
    // reaches exactly one of the two.
    if (hooks.calibrateParam)
        QObject::connect(p, &PagesController::CalibrationRequested, context, hooks.calibrateParam);
    else
        QObject::connect(p, &PagesController::CalibrationRequested, m,
                         &MaintenanceController::CalibrateParam);
    // The page in view shows what the module holds now.
    QObject::connect(m, &MaintenanceController::ModuleValuesChanged, p,
                     &PagesController::PageControl1Change);
    // Values loaded by the config feature refresh the open page in the same way as maintenance's
    // changes.
    QObject::connect(f.config, &ConfigController::ModuleValuesChanged, p,
                     &PagesController::PageControl1Change);
    MeasurementController* values = f.measurement;
    // Progress from both the pages and maintenance goes to the single display in the measurement
    // panel.
    QObject::connect(p, &PagesController::ProgressShown, values,
                     &MeasurementController::ShowProgress);
    QObject::connect(p, &PagesController::ProgressHidden, values,
                     &MeasurementController::HideProgress);
    QObject::connect(m, &MaintenanceController::ProgressShown, values,
                     &MeasurementController::ShowProgress);
    QObject::connect(m, &MaintenanceController::ProgressHidden, values,
                     &MeasurementController::HideProgress);
}

// The bus sweep takes the line from the connection and hands it back with
// its modules; connecting by hand, or letting the line go, ends the bus.
void WireBus(const WindowFeatures& f) {
    // This group is connected after WireConnection's. On Connecting and ModuleForgotten, the pages
    // and values are therefore handled before ForgetBus.
    ConnectionController* c = f.connection;
    BusController* bus = f.bus;
    QObject::connect(bus, &BusController::SweepStarting, c,
                     &ConnectionController::TakeLineForSweep);
    QObject::connect(bus, &BusController::LineFound, c, &ConnectionController::ShowBusLine);
    // A sweep that leaves the line unused releases the port through the same slot the line monitor
    // uses.
    QObject::connect(bus, &BusController::LineUnused, c, &ConnectionController::ReleasePort);
    QObject::connect(bus, &BusController::OpenRequested, c, &ConnectionController::OpenBusModule);
    QObject::connect(c, &ConnectionController::Connecting, bus, &BusController::ForgetBus);
    QObject::connect(c, &ConnectionController::ModuleForgotten, bus, &BusController::ForgetBus);
    QObject::connect(c, &ConnectionController::ModuleReturned, bus, &BusController::LineReturned);
}

}  // namespace

// The call order sets the order of slots that share a signal, so WireConnection's receivers come
// before WirePages' and WireBus's.
void WireFeatures(QObject* context, const WindowFeatures& features, const WiringHooks& hooks) {
    WireConnection(context, features, hooks);
    WirePages(context, features, hooks);
    WireBus(features);
}

// Only the features' own texts are redrawn; the frame's title and tab captions belong to
// RetranslateMainWindow.
void RetranslateFeatures(const WindowFeatures& features) {
    features.connection->RetranslateUi();
    features.commLog->RetranslateUi();
    features.pages->RetranslateUi();
    features.scan->RetranslateUi();
    features.measurement->RetranslateUi();
    features.config->RetranslateUi();
    features.maintenance->RetranslateUi();
    features.lineMonitor->RetranslateUi();
    features.bus->RetranslateUi();
}

}  // namespace tarvo
