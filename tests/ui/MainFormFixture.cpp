/*
 * Sets up the main window's options before any window exists. Create builds the window from those
 * options, so a test must change them first. The options point at the fixture's recording dialogs,
 * closed port, fixed port list and fixed clock, and TearDown destroys the window while they still
 * exist.
 */
#include "MainFormFixture.h"

#include <QTableWidget>

namespace tarvo::test {

void MainFormFixture::SetUp() {
    EnsureApplication();
    options.messages = &messages;
    options.fileDialogs = &fileDialogs;
    options.settingsPath = SettingsPath();
    options.makePort = [] { return std::make_unique<ClosedPort>(); };
    options.enumeratePorts = [] {
        return std::vector<PortEntry>{{1, "/dev/ttyS0", "COM1 (/dev/ttyS0)"},
                                      {33, "/dev/ttyUSB0", "COM33 (/dev/ttyUSB0)"}};
    };
    // The clock returns a fixed moment, so any time the window derives from it is the same on
    // every run.
    options.clock = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)); };
}

void MainFormFixture::TearDown() {
    form.reset();
}

TMainForm& MainFormFixture::Create() {
    form = std::make_unique<TMainForm>(options);
    return *form;
}

TMainForm& MainFormFixture::Show() {
    if (!form) Create();
    form->show();
    return *form;
}

// A cell that holds no item reads as an empty string rather than dereferencing null.
QString MainFormFixture::Cell(int row, int column) const {
    const QTableWidgetItem* item = form->Measurement().MeasurementGrid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace tarvo::test
