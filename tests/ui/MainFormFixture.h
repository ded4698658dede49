#pragma once
// A main window over a closed port, a fixed port list, a fixed clock and a
// settings file in a scratch folder, with recording dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "GuiTestSupport.h"
#include "ui/MainForm.h"
#include "ui/session/MeasurementPoster.h"

namespace tarvo::test {

class MainFormFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (not yet shown).
    TMainForm& Create();
    // Creates and shows it, which runs FormShow.
    TMainForm& Show();
    std::string SettingsPath() const { return dir.File("tarvo-max.ini"); }
    QString Cell(int row, int column) const;

    ScratchFolder dir;
    RecordingMessages messages;
    ScriptedFileDialogs fileDialogs;
    MainFormOptions options;
    std::unique_ptr<TMainForm> form;
};

}  // namespace tarvo::test
