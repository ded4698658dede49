#include "CommandLine.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/AppLanguage.h"
#include "serial/PortNames.h"
#include "ui/SettingsLocation.h"

namespace tarvo {
namespace {

// In the environment's language (the window's first-start rule): the
// settings file's choice is not read before the window starts.
void PrintHelp(int argc, char** argv) {
    // The catalogue is looked for beside the program, which an application
    // object knows; no display is needed for it.
    QCoreApplication app(argc, argv);
    ApplyLanguage(LanguageFromEnvironment());
    const QString text =
        QCoreApplication::translate(
            "CommandLine",
            "用法：tarvo-max [选项]\n"
            "TARVO 740-742 八通道模拟量输入模块的配置与测试软件（串口 Modbus RTU 主站）。\n"
            "\n"
            "选项：\n"
            "  -h, --help      显示本帮助并退出\n"
            "  -v, --version   显示版本并退出\n"
            "  Qt 的选项（例如 -platform offscreen）同样可用。\n"
            "\n"
            "需要图形显示（DISPLAY 或 WAYLAND_DISPLAY）；没有显示时可用 xvfb-run 运行。\n"
            "设置文件：%1\n"
            "端口链接文件夹：%2\n")
            .arg(QString::fromStdString(DefaultSettingsPath()),
                 QString::fromStdString(PortLinkFolder()));
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// The platform chosen by -platform / --platform NAME, else by QT_QPA_PLATFORM.
QString ChosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform"))
            return QString::fromLocal8Bit(argv[i + 1]);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// Messages Qt writes while its platform starts; held back so that a failed
// start prints one line, given out afterwards when it succeeded.
QtMessageHandler previousHandler = nullptr;
QStringList* heldMessages = nullptr;

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (heldMessages) heldMessages->append(message);
        return;
    }
    const bool display =
        message.contains(QLatin1String("display"), Qt::CaseInsensitive) ||
        (heldMessages &&
         heldMessages->join(QLatin1Char('\n')).contains(QLatin1String("connect to display")));
    if (display) {
        std::fprintf(stderr, "%s\n", kNoDisplayLine);
    } else {
        if (heldMessages)
            for (const QString& m : *heldMessages)
                std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    (void)context;
    std::fflush(stderr);
    // Qt aborts after a fatal message; a start that could not happen is an
    // ordinary failure, not a crash with a core dump.
    std::_Exit(1);
}

}  // namespace

std::optional<int> RunInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            PrintHelp(argc, argv);
            return 0;
        }
        if (!std::strcmp(a, "--version") || !std::strcmp(a, "-v")) {
            std::printf("tarvo-max %s\n", TARVO_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

bool DisplayConfigured(int argc, char** argv) {
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platform = ChosenPlatform(argc, argv);
    if (platform.isEmpty()) return x11 || wayland;
    // "xcb", "wayland;xcb": any listed platform whose display is set will do.
    for (const QString& p : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = p.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("xcb")) {
            if (x11) return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland) return true;
        } else {
            return true;  // offscreen, minimal, vnc, eglfs, linuxfb: no display needed
        }
    }
    return false;
}

PlatformStartGuard::PlatformStartGuard() {
    heldMessages = new QStringList;
    previousHandler = qInstallMessageHandler(GuardHandler);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previousHandler);
    QStringList* held = heldMessages;
    heldMessages = nullptr;
    for (const QString& m : *held) qWarning("%s", qPrintable(m));
    delete held;
}

}  // namespace tarvo
