#pragma once
// The command line of tarvo-cli: common line options, the command and its
// own options, checked completely before anything touches the port.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarvo::cli {

// Line settings in the serial layer's codes (parity 0 none, 1 odd, 2 even;
// stop bits 0 one, 2 two). Defaults are the module's factory settings and the
// window's defaults.
struct LineOptions {
    QString port;  // as given: COMn or a device path
    uint32_t baud = 19200;
    uint8_t parityCode = 2;
    uint8_t stopCode = 0;
    uint8_t address = 1;
    uint16_t timeoutMs = 1000;
    uint8_t retries = 5;
};

struct CliRequest {
    LineOptions line;
    bool hasCode = false;  // --code or TARVO_CODE
    int32_t code = 0;
    bool json = false;
    bool verbose = false;
    QString command;
    QStringList arguments;  // what follows the command
    // Command options.
    bool allAddresses = false;
    bool dryRun = false;
    bool withCalibration = false;
    bool yes = false;
    int seconds = 0;  // monitor: 0 runs until stopped
    QString csvFile;
};

enum class ParseOutcome { Run, Help, Version, UsageError };

// Parses `arguments` (argv[0] first). `environmentCode` is TARVO_CODE's value
// (null when unset). On UsageError `error` says what is wrong.
ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& environmentCode,
                              CliRequest* request, QString* error);

// The --help text (also the source of the man page).
QString HelpText();
QString VersionText();

// "even", "none" or "odd" for a parity code.
QString ParityName(uint8_t parityCode);

}  // namespace tarvo::cli
