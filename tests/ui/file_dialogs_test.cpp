// The real save dialog, driven as a user would: a name typed without the
// suffix is completed before the dialog asks about an existing file. The
// window's dialogs: each offers the files of its own kind and starts in the
// folder last used for that kind, which the settings file keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "GuiTestSupport.h"
#include "MainFormFixture.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/commlog/CommLogController.h"
#include "ui/commlog/TransactionView.h"
#include "ui/config/ConfigController.h"
#include "ui/toolkit/QtFileDialogs.h"

namespace tarvo {
namespace {

TEST(QtFileDialogs, ANameTypedWithoutTheSuffixIsAskedAboutAsTheFileItBecomes) {
    test::EnsureApplication();
    test::ScratchFolder dir;
    test::WriteText(dir.File("keep.tarvo.json"), "kept");
    const QString folder = QString::fromStdString(dir.Path().string());

    struct Answer {
        bool replace;
        QString expected;
    };
    for (const Answer& answer :
         {Answer{false, QString()}, Answer{true, folder + QStringLiteral("/keep.tarvo.json")}}) {
        QString question;
        QTimer driver;
        int step = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                box->button(answer.replace ? QMessageBox::Yes : QMessageBox::No)->click();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            if (step++ == 0) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QStringLiteral("keep"));  // typed over the proposed name
                // As pressing "Save"; queued, so that the question it asks
                // is answered by the next tick.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else {
                dialog->reject();  // after "No" the dialog stays open
            }
        });
        driver.start(20);
        QtFileDialogs dialogs;
        const QString chosen = dialogs.SaveFileNameAs(
            nullptr, folder + QStringLiteral("/proposed.tarvo.json"),
            QStringLiteral("参数文件 (*.tarvo.json)"), QStringLiteral("tarvo.json"));
        driver.stop();
        EXPECT_TRUE(question.contains(QStringLiteral("keep.tarvo.json"))) << question.toStdString();
        EXPECT_EQ(chosen, answer.expected);
    }
}

class WindowFileDialogs : public test::MainFormFixture {
  protected:
    // Opens the dialog of `which`; the scripted answer is given.
    void Open(const std::string& which) {
        TMainForm& f = *form;
        if (which == "log")
            f.CommLog().CommInfoFrm->SaveMemoBtnClick();
        else if (which == "csv")
            f.CommLog().Transactions->ExportCsvBtnClick();
        else if (which == "capture")
            f.CommLog().Transactions->ExportCaptureBtnClick();
        else if (which == "save")
            f.Config().SaveConfigBtnClick();
        else if (which == "report")
            f.Config().ReportBtnClick();
        f.WaitIdle();
    }
    QString Folder(const QString& path) const { return QFileInfo(path).absolutePath(); }
    QString Made(const char* folder) {
        const QString path = QString::fromStdString(dir.File(folder));
        QDir().mkpath(path);
        return path;
    }
};

TEST_F(WindowFileDialogs, EachOffersItsKindAndStartsInTheFolderLastUsedForIt) {
    Show();
    const struct {
        const char* which;
        const char* filter;  // part of the filter offered
    } dialogs[] = {{"log", "(*.txt)"},
                   {"csv", "(*.csv)"},
                   {"capture", "(*.pcapng)"},
                   {"save", "(*.tarvo.json)"},
                   {"report", "(*.pdf)"}};
    // Before any was used: the home folder, each with its own kind.
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.which);
        fileDialogs.answer.clear();
        const size_t asked = fileDialogs.proposed.size();
        Open(d.which);
        ASSERT_EQ(fileDialogs.proposed.size(), asked + 1);
        EXPECT_EQ(Folder(fileDialogs.proposed.back()), QDir::homePath());
        ASSERT_FALSE(fileDialogs.filters.empty());
        EXPECT_TRUE(fileDialogs.filters.back().contains(QString::fromLatin1(d.filter)))
            << fileDialogs.filters.back().toStdString();
    }
    // A log saved in one folder and a table in another: each dialog starts
    // where its own kind went, the capture still at home.
    const QString logs = Made("logs");
    const QString tables = Made("tables");
    fileDialogs.answer = logs + QStringLiteral("/a.txt");
    Open("log");
    fileDialogs.answer = tables + QStringLiteral("/b.csv");
    Open("csv");
    fileDialogs.answer.clear();
    for (const auto& [which, folder] : {std::pair<std::string, QString>{"log", logs},
                                        {"csv", tables},
                                        {"capture", QDir::homePath()}}) {
        SCOPED_TRACE(which);
        Open(which);
        EXPECT_EQ(Folder(fileDialogs.proposed.back()), folder);
    }
    // A configuration saved in a folder: comparing and restoring start there
    // (the read after the save fails on the closed port, which is said).
    const QString configs = Made("configs");
    fileDialogs.answer = configs + QStringLiteral("/m.tarvo.json");
    Open("save");
    for (const auto& open :
         {&ConfigController::CompareConfigBtnClick, &ConfigController::RestoreConfigBtnClick}) {
        (form->Config().*open)();
        ASSERT_FALSE(fileDialogs.openFolders.empty());
        EXPECT_EQ(fileDialogs.openFolders.back(), configs);
        EXPECT_TRUE(fileDialogs.filters.back().contains(QStringLiteral("(*.tarvo.json)")));
    }
    // Kept across a restart, in the settings file.
    form->close();
    form.reset();
    Show();
    Open("log");
    EXPECT_EQ(Folder(fileDialogs.proposed.back()), logs);
    form->Config().RestoreConfigBtnClick();
    EXPECT_EQ(fileDialogs.openFolders.back(), configs);
}

TEST_F(WindowFileDialogs, AStoredFolderThatIsNoAbsolutePathWarnsOnceAndIsNotUsed) {
    const QString logs = Made("logs");
    test::WriteText(SettingsPath(),
                    "[-1]\nLastFolder.TextLog=logs\nLastFolder.Csv=" + logs.toStdString() + "\n");
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        messages.calls.clear();
        form.reset();
        Show();
        EXPECT_EQ(messages.calls.size(), first ? 1u : 0u);
        Open("log");
        EXPECT_EQ(Folder(fileDialogs.proposed.back()), QDir::homePath());
        Open("csv");
        EXPECT_EQ(Folder(fileDialogs.proposed.back()), logs);
        form->close();
    }
}

}  // namespace
}  // namespace tarvo
