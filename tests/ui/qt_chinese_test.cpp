// Qt's standard dialogs speak Chinese once Qt's own translations are loaded,
// and the system's reasons shown in dialogs are put into Chinese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "GuiTestSupport.h"
#include "language/AppLanguage.h"
#include "ui/toolkit/QtChinese.h"
#include "ui/toolkit/SystemReason.h"

namespace tarvo {
namespace {

// The check looks for Qt's Chinese base translation in Qt's translations directory. Without it,
// the dialog test skips instead of failing.
bool QtChineseInstalled() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                         QStringLiteral("/qtbase_zh_CN.qm"));
}

TEST(QtChinese, TheSaveDialogAndItsButtonsAreChinese) {
    test::EnsureApplication();
    if (!QtChineseInstalled()) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    // The translations are loaded before the dialog is built, and its texts are checked straight
    // after construction.
    ASSERT_TRUE(LoadQtChineseTranslations(qApp));

    // Qt's own dialog, as getSaveFileName shows it where the desktop offers none.
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // Only Qt's own dialog has the child widgets named lookInLabel and buttonBox. The native
    // option is turned off so that they exist.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("查找范围："));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("保存(&S)"));

    // A plain button box uses the same translated standard-button texts.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("是(&Y)"));
}

TEST(SystemReason, KnownReasonsInChineseUnknownOnesKept) {
    // The English inputs are the system's own strerror wording, so the cases do not depend on one
    // C library's phrasing.
    auto en = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    struct Case {
        QString in, out;
    } cases[] = {
        {en(EACCES), QStringLiteral("没有权限")},
        {en(ENOSPC), QStringLiteral("磁盘空间不足")},
        {en(EBUSY), QStringLiteral("设备或资源忙")},
        {en(ENXIO), QStringLiteral("设备不存在或已拔出")},
        {en(ENODEV), QStringLiteral("没有这个设备")},
        // Inside a longer text, as QSaveFile and the serial port put it.
        {"/root/log.txt: " + en(EROFS), QStringLiteral("/root/log.txt: 只读文件系统")},
        {"open /dev/ttyUSB0: " + en(EACCES), QStringLiteral("open /dev/ttyUSB0: 没有权限")},
        {QStringLiteral("Something Qt says"), QStringLiteral("Something Qt says")},
        {QString(), QString()},
    };
    // Known reasons are translated even at the end of a longer message. Unknown and empty texts
    // come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(SystemReasonText(c.in), c.out) << c.in.toStdString();
}

TEST(SystemReason, InEnglishTheSystemsWordsStayAndATerseOneIsMadePlain) {
    test::EnsureApplication();
    auto en = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    struct Restore {
        // The language is put back to Chinese on scope exit, even when an assertion returns early,
        // so later tests still see Chinese.
        ~Restore() { ApplyLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(ApplyLanguage(Language::English));
    EXPECT_EQ(SystemReasonText("/root/log.txt: " + en(EROFS)), "/root/log.txt: " + en(EROFS));
    EXPECT_EQ(SystemReasonText(en(EACCES)), en(EACCES));
    // In English, most system wording is kept as it is. ENOTTY is the exception: it is rewritten
    // to "Not a serial port".
    EXPECT_EQ(SystemReasonText("open /dev/ttyS9: " + en(ENOTTY)),
              QStringLiteral("open /dev/ttyS9: Not a serial port"));
}

}  // namespace
}  // namespace tarvo
