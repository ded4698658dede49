// tarvo-cli: the module operations from the command line, on Qt Core only so
// it runs where there is no display.
#include <QCoreApplication>

#include "CliOptions.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "SignalContext.h"

int main(int argc, char* argv[]) {
    using namespace tarvo::cli;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    CliRequest request;
    QString error;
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
    SignalContext context(request.verbose);
    return RunCommand(request, context);
}
