#pragma once
// The command line of tarvo-cli: common line options, the command and its
// own options, checked completely before anything touches the port.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "language/Language.h"
#include "module/BusLine.h"

namespace tarvo::cli {

class CliRecorder;

struct CliRequest {
    // The port as given (COMn or a device path); the rest defaults to the
    // module's factory settings and the window's time-out and retries.
    BusLine line;
    uint8_t address = kFactoryAddress;  // the module's on the line
    // monitor, bench: the modules polled in turn (--address LIST); save,
    // report: the modules whose files are written; empty for one module
    // (`address`).
    std::vector<uint8_t> moduleAddresses;
    // A bus session goes on although another master was heard on the line.
    bool force = false;
    bool hasCode = false;  // --code or TARVO_CODE
    int32_t code = 0;
    bool json = false;
    bool verbose = false;
    // The transaction record as CSV and as a pcapng capture (any command).
    QString recordFile;
    QString captureFile;
    QString command;
    QStringList arguments;  // what follows the command
    // Command options.
    bool allAddresses = false;
    // bus: the addresses swept (empty: all); assign: the line's other
    // modules, never a target and named when they stay at the old settings.
    std::vector<uint8_t> addresses;
    uint8_t assignFrom = kFactoryAddress;  // assign: the module's address now
    uint8_t assignTo = 0;                  // assign: its new one; 0 the next free
    bool assignAddress = false;            // assign: --to given
    uint32_t assignRate = 0;               // assign --rate: the new rate; 0 it stays
    std::optional<Parity> assignParity;    // assign --new-parity
    bool dryRun = false;
    bool withCalibration = false;
    bool yes = false;
    int seconds = 0;  // monitor: 0 runs until stopped
    QString csvFile;
    // assign: the batch record's CSV; its HTML page is written beside it.
    QString batchRecordFile;
    int count = 100;  // bench: reads of the live values
    // monitor-line: the rate and parity found from the traffic first; the
    // catalogue ("older", "newer") for modules whose identity is not heard.
    bool findLine = false;
    QString catalogue;
    // Takes the master's record while the command runs (set by RunCommand).
    CliRecorder* recorder = nullptr;
};

enum class ParseOutcome { Run, Help, Version, UsageError };

// Parses `arguments` (argv[0] first). `environmentCode` is TARVO_CODE's value
// (null when unset). On UsageError `error` says what is wrong.
ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& environmentCode,
                              CliRequest* request, QString* error);

// The language asked for by --lang en|zh (its last value), nothing when
// the option is not given. A value other than en or zh: nothing, with the
// reason in `error`. Read before the rest of the command line, whose
// messages are in this language.
std::optional<Language> LanguageOption(const QStringList& arguments, QString* error);

// restore and diff of the modules of --address LIST, or of one module kept
// in a batch record: module after module, with the line's operations.
bool LineConfigRun(const CliRequest& request);

// Whether --json is asked for: its documents, error documents of a refused
// command line included, are in the catalogue's Chinese whatever the
// language.
bool JsonAsked(const QStringList& arguments);

// An argument that is not valid UTF-8 cannot be kept byte for byte (a file
// name would become another name): the message naming it, empty when every
// argument is valid.
QString InvalidUtf8Argument(int argc, char* argv[]);

// The --help text (also the source of the man page).
QString HelpText();
QString VersionText();

}  // namespace tarvo::cli
