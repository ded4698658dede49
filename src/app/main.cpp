// Start-up: --help and --version answer without a display, and a missing
// display is said in one line; then the main window first (it creates the
// log window, the master and the poll event), then the calibration,
// password, duplication and waveform windows, hidden until used; then the
// message loop until the main window closes.
#include <QScreen>
#include <cstdio>
#include <exception>
#include <memory>

#include "CommandLine.h"
#include "ui/MainForm.h"
#include "ui/UiLanguage.h"
#include "ui/maintenance/CaliForm.h"
#include "ui/maintenance/DuplicateForm.h"
#include "ui/measurement/GraphForm.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/AppIcon.h"
#include "ui/toolkit/GuardedApplication.h"

int main(int argc, char** argv) {
    if (const auto rc = tarvo::RunInformationOptions(argc, argv)) return *rc;
    if (!tarvo::DisplayConfigured(argc, argv)) {
        std::fprintf(stderr, "%s\n", tarvo::kNoDisplayLine);
        return 1;
    }
    auto guard = std::make_unique<tarvo::PlatformStartGuard>();
    tarvo::GuardedApplication app(argc, argv);
    guard.reset();
    // The environment's language until the settings file names one.
    tarvo::SwitchLanguage(tarvo::LanguageFromEnvironment());
    // Desktop shells match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVO_DESKTOP_ID));
    QApplication::setWindowIcon(tarvo::AppIcon());
    try {
        auto* MainForm = new tarvo::TMainForm;
        // Owned by the main window, so that they never keep the process alive
        // after it closed and live as long as it does.
        tarvo::MainFormWindows windows;
        windows.CaliForm = new tarvo::TCaliForm(MainForm);
        windows.PasswordForm = new tarvo::TPasswordForm(MainForm, &MainForm->Messages());
        windows.DuplicateForm = new tarvo::TDuplicateForm(MainForm);
        windows.GraphFrm =
            new tarvo::TGraphFrm(MainForm, &MainForm->Messages(), &MainForm->Files());
        MainForm->SetWindows(windows);
        if (const QScreen* screen = MainForm->screen())
            MainForm->move(screen->availableGeometry().center() - MainForm->rect().center());
        MainForm->show();
        const int rc = app.exec();
        delete MainForm;
        return rc;
    } catch (const std::exception& e) {
        app.ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        app.ShowException(QString());
    }
    return 1;
}
