// The help text: the one description of the command line, which the man page
// follows.
#include <QCoreApplication>

#include "CliOptions.h"
#include "CommandTable.h"

namespace tarvo::cli {
namespace {

// Read with fromUtf8 and never passed through translate, so these option lines are the same under
// --lang en and zh; the raw string starts with a newline, which leaves a blank line after the
// usage line.
const char kOptions[] = R"(
Configures and tests one TARVO 740-742 module over a serial line (Modbus RTU),
with the same operations and files as the window program tarvo-max.

Line options:
  -p, --port PORT      COMn as the window numbers ports (COM100 is the simulated
                       module), or a device path: /dev/ttyUSB0,
                       /dev/serial/by-id/...
      --tcp HOST:PORT  a module behind a transparent gateway: RTU frames over
                       TCP (ser2net, a serial device server); an IPv6
                       address in brackets: [::1]:4001
      --modbus-tcp HOST:PORT
                       a module behind a Modbus TCP gateway (unit id = slave
                       address; port 502 as a rule)
      --baud RATE      bit rate (default 19200); with --tcp the rate of the
                       gateway's serial line, which times the frames
      --parity P       even, none or odd (default even)
      --stop N         stop bits, 1 or 2 (default 1)
      --address N      slave address 1-247 (default 1); monitor, bench, restore
                       and diff also take a list, 1-8,12: the modules in turn
      --timeout MS     reply time-out in milliseconds, 10-10000 (default 1000);
                       with --tcp or --modbus-tcp also the time allowed to
                       connect to the gateway
      --retries N      re-sends after a time-out or a reply that does not
                       answer the request, 0-10 (default 5)
      --code CODE      access code; also taken from the environment variable
                       TARVO_CODE, which keeps it out of the process list (the
                       code is shown as **** in -v, --record and --capture)

Output:
      --json           machine-readable output on stdout
  -v, --verbose        every frame sent and received (TX:/RX:) and each
                       transaction decoded (function, parameter, value, result,
                       response time) on stderr
      --record FILE    the transaction record as CSV (UTF-8 with BOM, one row
                       per transaction, polling included)
      --capture FILE   the transaction record as a pcapng capture that
                       Wireshark and tshark decode as Modbus/UDP; into a named
                       pipe (mkfifo) it is read live as the run goes on
      --lang LANG      en or zh: the language of texts and messages; without it
                       English when LANGUAGE, LC_ALL, LC_MESSAGES or LANG (the
                       first set) begins with "en", Chinese otherwise. --json
                       output is the same in both (the catalogue's Chinese names)
  -h, --help           this text
      --version        the program's version
      Files are written whole (renamed into place at the end); a named pipe
      or a device that exists is written as it is, a socket is refused.
      Every output needs a file of its own.
)";

// Only the heading; the lines under it are built from the command table in HelpText.
const char kCommands[] = R"(
Commands:
)";

// With the pages' own names in its examples, which differ by language.
QString ParamsText() {
    // The only part of the help passed through translate, under the "HelpText" context, so it is
    // the only text here that can change with the language; Qt returns the source text as it
    // stands when no translation for it is loaded.
    return QCoreApplication::translate(
        "HelpText",
        "\n"
        "PARAM names one parameter: its address as the pages show it (\"参数地址\",\n"
        "e.g. 1036), page and row as \"PAGE/ROW\" (输入1/IT, 输入1/输入信号类型), or a row\n"
        "name or short code alone (the part after \"--\") when only one page has it.\n"
        "VALUE is in natural units as the page shows it, or an option's text as\n"
        "the page shows it (e.g. 输入1/IT=---K), also without the dashes that pad it\n"
        "to the module's display (e.g. 输入1/IT=K). A value outside the row's range\n"
        "is refused before anything is sent.\n");
}

// The numbers here are plain text and must be kept in step with the kExit constants by hand.
const char kExit[] = R"(
Exit codes:
  0  done
  1  module or line error (the message names it; over a gateway also a
     refused or lost connection, naming host and port)
  2  usage error (the port was not touched): a bad option or argument, a
     value outside its range, an access code that grants no level; with
     --json also as {"error": ..., "exit": 2}
  3  differences found (diff)
  4  cancelled by SIGINT, SIGTERM or SIGHUP, or standard output closed
     (monitor and monitor-line end this way too, every line complete;
     --record, --capture and --csv keep what was recorded)
  5  restore not confirmed (the question answered no): nothing written
  6  restore partial: what was sent is written and confirmed, but values the
     file holds were not written (out of range, above the access level, a
     row the module lacks); read-only and hidden rows, backup commands and
     calibration data not asked for do not count
  restore and diff with --address LIST: 1 when a module was skipped (a file
     of another model or catalogue), could not be read or was left
     incomplete, before 3 and 6
)";

// Synopsis indented two spaces and the description on the next line indented six, e.g.
// ("identify", "what connecting finds out") gives "  identify\n      what connecting finds out\n".
QString CommandLine(const QString& synopsis, const char* text) {
    return QStringLiteral("  %1\n      %2\n").arg(synopsis, QString::fromUtf8(text));
}

}  // namespace

// Built in a fixed order: usage, options, the command heading, one entry per Commands() entry in
// table order, the PARAM notes, then the exit codes; a command added to the table shows up here
// with nothing else to change.
QString HelpText() {
    QString text = QStringLiteral("Usage: tarvo-cli --port PORT [options] COMMAND [ARGUMENTS]\n");
    text += QString::fromUtf8(kOptions);
    text += QString::fromUtf8(kCommands);
    for (const CommandInfo& info : Commands()) {
        text += CommandLine(info.synopsis, info.description);
    }
    text += ParamsText();
    text += QString::fromUtf8(kExit);
    return text;
}

// The version string comes from the application object, so it reads whatever was set there before
// this is called.
QString VersionText() {
    return QStringLiteral("tarvo-cli %1\n").arg(QCoreApplication::applicationVersion());
}

}  // namespace tarvo::cli
