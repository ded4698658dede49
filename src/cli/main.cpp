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

    const QStringList arguments = QCoreApplication::arguments();
    QString error;
    const std::optional<tarvo::Language> language = LanguageOption(arguments, &error);
    // JSON is read by scripts: its values (page, row and option names,
    // messages, a refused command line's too) are the catalogue's own Chinese
    // whatever the language, so that the same command gives the same
    // document. Without --lang the environment decides, as for the window's
    // first start.
    const bool json = JsonAsked(arguments);
    tarvo::ApplyLanguage(json ? tarvo::Language::Chinese
                              : language.value_or(tarvo::LanguageFromEnvironment()));
    // A bad --lang is worded again now that the environment's language is in
    // force.
    if (!error.isEmpty()) LanguageOption(arguments, &error);
    if (error.isEmpty()) error = InvalidUtf8Argument(argc, argv);
    if (!error.isEmpty()) return UsageFailure(json, error);
    CliRequest request;
    switch (ParseCommandLine(arguments, qEnvironmentVariable("TARVO_CODE"), &request, &error)) {
        case ParseOutcome::Help:
            std::fputs(HelpText().toUtf8().constData(), stdout);
            return kExitDone;
        case ParseOutcome::Version:
            std::fputs(VersionText().toUtf8().constData(), stdout);
            return kExitDone;
        case ParseOutcome::UsageError:
            return UsageFailure(json, error);
        case ParseOutcome::Run:
            break;
    }
    SignalContext context(request.verbose);
    return RunCommand(request, context);
}
