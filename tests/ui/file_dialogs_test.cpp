// The real save dialog, driven as a user would: a name typed without the
// suffix is completed before the dialog asks about an existing file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "GuiTestSupport.h"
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

}  // namespace
}  // namespace tarvo
