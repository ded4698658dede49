// scan: the window's module search from the command line, against a
// simulated module that answers only on its own line settings.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

bool OnlyIdentityReads(const std::vector<RecordedRequest>& record) {
    for (const auto& request : record)
        if (request.fn != 103 || request.start != 24320) return false;
    return !record.empty();
}

TEST(CliScan, FindsAModuleOnItsLineAtTheGivenAddress) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--line", "38400,8N1", "--address", "9"}, &error)) << error;
    const CliResult result =
        RunCli({kPort, "--address", "9", "--json", "scan"}, CliEnvironment(sim.ConfigHome()));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray found =
        QJsonDocument::fromJson(result.out.toUtf8()).object()["found"].toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0]["module"].toBool());
    EXPECT_EQ(found[0]["address"].toInt(), 9);
    EXPECT_EQ(found[0]["baud"].toInt(), 38400);
    EXPECT_EQ(found[0]["parity"].toString(), "none");
    EXPECT_EQ(found[0]["identity"].toString(), "KVT742-136");
    // A search only reads identities; it never writes.
    EXPECT_TRUE(OnlyIdentityReads(sim.ReadRecord()));
}

TEST(CliScan, NoModuleFoundIsExit1AndASignalStopsTheSearch) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--address", "9"}, &error)) << error;
    const CliResult missed = RunCli({kPort, "scan"}, CliEnvironment(sim.ConfigHome()));
    EXPECT_EQ(missed.exitCode, 1);
    EXPECT_TRUE(missed.err.contains("未找到仪表")) << missed.err.toStdString();

    // Every address of every line would take minutes.
    auto process = StartCli({kPort, "scan", "--all-addresses"}, CliEnvironment(sim.ConfigHome()));
    process->waitForFinished(1000);
    const size_t before = sim.ReadRecord().size();
    const CliResult stopped = StopCli(*process, SIGINT, {});
    EXPECT_EQ(stopped.exitCode, 4) << stopped.err.toStdString();
    EXPECT_LT(stopped.seconds, 3.0);
    // Only the probes under way as the signal came (a loaded machine may
    // start a few between the count and the signal).
    EXPECT_LE(sim.ReadRecord().size(), before + 5);
}

}  // namespace
}  // namespace tarvo::test
