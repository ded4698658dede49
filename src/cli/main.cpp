// tarvo-cli: the module operations from the command line, on Qt Core only so
// it runs where there is no display.
#include <QCoreApplication>

#include "CliOptions.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "SignalContext.h"
#include "language/AppLanguage.h"

int main(int argc, char* argv[]) {
    using namespace tarvo::cli;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    QString error;
    const std::optional<tarvo::Language> language =
        LanguageOption(QCoreApplication::arguments(), &error);
    // Without --lang the environment decides, as for the window's first start.
    tarvo::ApplyLanguage(language.value_or(tarvo::LanguageFromEnvironment()));
    if (!error.isEmpty()) {
        PrintErr(QStringLiteral("tarvo-cli: ") + error);
        PrintErr(QStringLiteral("Try 'tarvo-cli --help'."));
        return kExitUsage;
    }
    CliRequest request;
    switch (ParseCommandLine(QCoreApplication::arguments(), qEnvironmentVariable("TARVO_CODE"),
                             &request, &error)) {
        case ParseOutcome::Help:
            std::fputs(HelpText().toUtf8().constData(), stdout);
            return kExitDone;
        case ParseOutcome::Version:
            std::fputs(VersionText().toUtf8().constData(), stdout);
            return kExitDone;
        case ParseOutcome::UsageError:
            PrintErr(QStringLiteral("tarvo-cli: ") + error);
            PrintErr(QStringLiteral("Try 'tarvo-cli --help'."));
            return kExitUsage;
        case ParseOutcome::Run:
            break;
    }
    // JSON is read by scripts: its values (page, row and option names,
    // messages) are the catalogue's own Chinese whatever the language, so
    // that the same command gives the same document.
    if (request.json) tarvo::ApplyLanguage(tarvo::Language::Chinese);
    SignalContext context(request.verbose);
    return RunCommand(request, context);
}
