// monitor and bench with --address LIST: the modules of a simulated line
// read in turn, a line (and a CSV row) per module per round with each
// module's own values and state; a bad list refused before the port is
// touched; another master heard on the line refused unless --force.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

// With the environment from CliEnvironment, COM100 is the simulator.
const QString kPort = QStringLiteral("--port=COM100");

// Channel c of the module at address A reads A x 100 + c (and a little).
bool TellsAddress(const QString& text, int address) {
    bool number = false;
    const double value = text.toDouble(&number);
    // True for values in [100A − 10, 100A + 90). For example, address 5 channel 8 reads about 508:
    // 5.08 − 0.4 = 4.68, which rounds to 5. Text such as "------" is not a number and fails.
    return number && std::lround(value / 100.0 - 0.4) == address;
}

// Each test starts its own simulator with the modules it needs; Run points tarvo-cli's config home
// at it.
class CliBusMonitor : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim_.Start(arguments, &error)) << error;
    }
    CliResult Run(const QStringList& arguments) {
        return RunCli(arguments, CliEnvironment(sim_.ConfigHome()));
    }
    SimulatorProcess sim_;
};

TEST_F(CliBusMonitor, ALinePerModulePerRoundWithItsOwnValuesAndStateAndTheCsvAlike) {
    // Module 2 has four channels with channel 2 switched off, module 3 never answers, and module 5
    // is listed after a gap at 4.
    Start({"--module", "1", "--module", "2,channels=4,off=2", "--module", "3,silent", "--module",
           "5"});
    QTemporaryDir dir;
    const QString csv = dir.filePath("bus.csv");
    const CliResult result =
        Run({kPort, "--address", "1-3,5", "monitor", "--seconds", "2", "--csv", csv});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QStringList lines = result.OutLines();
    // The header plus at least two rounds of four modules in the two seconds.
    ASSERT_GE(lines.size(), 9);
    // The header always has eight channel columns and two cold-junction columns, whatever each
    // module has.
    EXPECT_EQ(lines[0],
              "time\taddress\tstate\t通道1\t通道2\t通道3\t通道4\t通道5\t通道6\t通道7\t"
              "通道8\t冷端CH1\t冷端CH8");
    std::map<int, int> perModule;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split('\t');
        ASSERT_GE(f.size(), 3) << line.toStdString();
        const int address = f[1].toInt();
        ++perModule[address];
        if (address == 3) {
            // A silent module's line holds only time, address and state.
            EXPECT_TRUE(f[2].startsWith("无应答")) << line.toStdString();
            EXPECT_EQ(f.size(), 3) << line.toStdString();
            continue;
        }
        EXPECT_EQ(f[2], "在线");
        const int channels = address == 2 ? 4 : 8;
        // Three leading fields, the module's channels, then two cold junctions: 3 + 4 + 2 = 9 for
        // module 2.
        ASSERT_EQ(f.size(), 3 + channels + 2) << line.toStdString();
        for (int c = 0; c < channels; ++c) {
            // Index c = 1 is 通道2, the one switched off with off=2.
            if (address == 2 && c == 1) {
                EXPECT_EQ(f[3 + c], "------");  // switched off
                continue;
            }
            EXPECT_TRUE(TellsAddress(f[3 + c], address)) << line.toStdString();
        }
    }
    // One line per module per round: the silent one too.
    ASSERT_EQ(perModule.size(), 4u);
    // Every module's count is within one of module 1's, since the run can end in the middle of a
    // round.
    for (const auto& [address, count] : perModule)
        EXPECT_LE(std::abs(count - perModule[1]), 1) << address;
    // Standard error reports on each listed address, the silent module's included.
    for (const char* address : {"地址1：应答", "地址2：应答", "地址3：应答", "地址5：应答"})
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(address))) << result.err.toStdString();

    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skips the first three bytes of the file before decoding; rows are separated by CRLF.
    QStringList rows = QString::fromUtf8(file.readAll().mid(3)).split("\r\n");
    // The header row is searched for, so any lines before it are skipped. It has 14 columns: time,
    // elapsed seconds, address, eight channels, two cold junctions and state.
    const qsizetype columns = rows.indexOf(
        "时间,经过秒数,地址,通道1,通道2,通道3,通道4,通道5,通道6,通道7,通道8,冷端CH1,冷端CH8,状态");
    ASSERT_GE(columns, 0) << rows.join('\n').toStdString();
    rows = rows.mid(columns + 1);
    // Drops the empty string after the final CRLF.
    rows.removeAll(QString());
    // Allows the CSV one row fewer than stdout's data lines (lines also counts the header).
    EXPECT_GE(rows.size(), lines.size() - 2);
    for (const QString& row : rows) {
        const QStringList f = row.split(',');
        ASSERT_EQ(f.size(), 14) << row.toStdString();
        const int address = f[2].toInt();
        if (address == 3) {
            EXPECT_TRUE(f[13].startsWith("无应答")) << row.toStdString();
            // Columns 3 to 12, the channels and cold junctions, are empty for the silent module.
            for (int i = 3; i < 13; ++i) EXPECT_TRUE(f[i].isEmpty()) << row.toStdString();
        } else if (address == 2) {
            // Four channels, the cold junctions in their own columns.
            EXPECT_TRUE(TellsAddress(f[3], 2)) << row.toStdString();
            // f[4] is the switched-off 通道2 and f[7] is 通道5, beyond module 2's four channels; f[11]
            // is the first cold-junction column.
            EXPECT_TRUE(f[4].isEmpty() && f[7].isEmpty()) << row.toStdString();
            EXPECT_FALSE(f[11].isEmpty()) << row.toStdString();
            EXPECT_TRUE(f[13].contains("通道2:------")) << row.toStdString();
        } else {
            // f[10] is 通道8, which only the eight-channel modules have.
            EXPECT_TRUE(TellsAddress(f[10], address)) << row.toStdString();
        }
    }
}

TEST_F(CliBusMonitor, JsonLinesNameEachModulesAddressAndState) {
    Start({"--module", "7", "--module", "8,silent"});
    const CliResult result =
        Run({kPort, "--address", "7,8", "--json", "monitor", "--seconds", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    std::map<int, QString> states;
    for (const QString& line : result.OutLines()) {
        // Each stdout line is a JSON object of its own.
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        const int address = o["address"].toInt();
        states[address] = o["state"].toString();
        // Only valid readings are checked for values, and only module 7 may have them.
        if (!o["valid"].toBool()) continue;
        EXPECT_EQ(address, 7);
        EXPECT_TRUE(TellsAddress(o["texts"].toObject()["通道1"].toString(), 7));
    }
    EXPECT_EQ(states[7], "online");
    EXPECT_EQ(states[8], "silent");
}

// bus --json: one object per module found with the keys a script reads;
// the doubled address is no module.
TEST_F(CliBusMonitor, BusListsEachModuleFoundAsJson) {
    // Two modules share address 6, so the bus finds only 3 and 5.
    Start({"--module", "3,firmware=134,channels=6", "--module", "5", "--module", "6", "--module",
           "6"});
    const CliResult result = Run({kPort, "--json", "bus", "--addresses", "1-8"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray modules =
        QJsonDocument::fromJson(result.out.toUtf8()).object()["modules"].toArray();
    ASSERT_EQ(modules.size(), 2);
    const QJsonObject first = modules[0].toObject();
    EXPECT_EQ(first["address"].toInt(), 3);
    EXPECT_EQ(first["firmware"].toInt(), 134);
    EXPECT_EQ(first["catalogue"].toString(), "older");
    EXPECT_EQ(first["channels"].toInt(), 6);
    EXPECT_EQ(first["state"].toString(), "online");
    // The identity text starts with the firmware and address given to module 3.
    EXPECT_TRUE(first["identity"].toString().startsWith("KVT742-134 A3"));
    EXPECT_EQ(modules[1].toObject()["address"].toInt(), 5);
}

TEST_F(CliBusMonitor, ABadListIsAUsageErrorBeforeThePortIsTouched) {
    Start({"--module", "1"});
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"--address", "1,300", "monitor"}, "300"},
        {{"--address", "2-1", "bench"}, "2-1"},
        {{"--address", "1,2", "read", "输入1/IT"}, "1,2"},
        {{"--address", "1-4", "identify"}, "1-4"},
    };
    for (const auto& c : cases) {
        const CliResult result = Run(QStringList{kPort} + c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.named))) << result.err.toStdString();
    }
    // None of the refused commands sent a single request onto the line.
    EXPECT_TRUE(sim_.ReadRecord().empty());
}

TEST_F(CliBusMonitor, AnotherMasterOnTheLineIsRefusedUnlessForced) {
    Start({"--module", "1", "--module", "2", "--foreign-master", "50"});
    for (const QStringList& command :
         {QStringList{"--address", "1,2", "monitor", "--seconds", "1"},
          QStringList{"--address", "1,2", "bench", "--count", "3"}, QStringList{"bus"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // Only the requests this command could have caused are checked.
        const size_t before = sim_.ReadRecord().size();
        const CliResult refused = Run(QStringList{kPort} + command);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("另一个主站")) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
        // Only the other master's requests reached the modules (16 registers
        // of input values each).
        const std::vector<RecordedRequest> record = sim_.ReadRecord();
        // Every new request reads 16 registers, which marks it as the other master's, so tarvo-cli
        // sent none.
        for (size_t i = before; i < record.size(); ++i) EXPECT_EQ(record[i].count, 16) << i;
    }
    // With --force, bench runs and still warns about the other master.
    const CliResult forced = Run({kPort, "--address", "1,2", "bench", "--count", "3", "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.err.contains("另一个主站")) << forced.err.toStdString();
}

TEST_F(CliBusMonitor, NoModuleAtAnyAddressOfTheListFails) {
    Start({"--no-modules"});
    // No module answers at any address from 1 to 3.
    const CliResult result = Run({kPort, "--address", "1-3", "monitor", "--seconds", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("未找到仪表")) << result.err.toStdString();
}

}  // namespace
}  // namespace tarvo::test
