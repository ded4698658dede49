#pragma once
// tshark run over a capture as a technician's Wireshark would read it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tarvo::test {

// tshark's output lines for `arguments`.
inline QStringList Tshark(const QStringList& arguments) {
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    EXPECT_FALSE(tshark.isEmpty()) << "tshark is installed by scripts/install-deps.sh";
    QProcess process;
    process.start(tshark, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    lines.removeAll(QString());
    return lines;
}

// Every packet of `capture` decoded as Modbus, a line each, tab-separated:
// transaction id, UDP source port, function code, reference number, the
// registers' values (comma-separated) and the exception code.
inline QStringList ModbusFields(const QString& capture) {
    return Tshark({"-r", capture,
                   "-Y", "modbus",
                   "-T", "fields",
                   "-E", "separator=/t",
                   "-E", "occurrence=a",
                   "-E", "aggregator=,",
                   "-e", "mbtcp.trans_id",
                   "-e", "udp.srcport",
                   "-e", "modbus.func_code",
                   "-e", "modbus.reference_num",
                   "-e", "modbus.regval_uint16",
                   "-e", "modbus.exception_code"});
}

}  // namespace tarvo::test
