// restore and diff over several modules (--address LIST) as a production
// script sees them: a line per module, differences named by module and
// parameter, the exit codes, and a bad list refused before the port.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

// Prepended to every run by Run, so each case below names only its address list, its command and
// their options.
const QString kPort = QStringLiteral("--port=COM100");
// Given to every run through the environment rather than as --code, so no case's argument list has
// to carry it.
const QString kCode = QStringLiteral("4004");

class CliLineConfig : public ::testing::Test {
  protected:
    // Modules 1 to 3, module 2 with 数字滤波常数--LB of 输入1 at 9 (the
    // file's, saved from 1, holds 1); module 3 of the older catalogue when
    // asked.
    void Start(bool olderThird = false) {
        std::string error;
        ASSERT_TRUE(sim_.Start({"--module", "1", "--module", "2,set=524=9", "--module",
                                olderThird ? "3,firmware=134" : "3"},
                               &error))
            << error;
        // The file is saved from module 1 alone, so module 2, set apart by the simulator, is the
        // only one a diff against it should name.
        file_ = dir_.filePath("line.tarvo.json");
        const CliResult saved = Run({"--address", "1", "save", file_});
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    }
    CliResult Run(const QStringList& arguments) {
        return RunCli(QStringList{kPort} + arguments, CliEnvironment(sim_.ConfigHome(), kCode));
    }

    QTemporaryDir dir_;
    SimulatorProcess sim_;
    QString file_;
};

TEST_F(CliLineConfig, DiffNamesModuleAndParameterAndRestoreMakesTheLineEqual) {
    Start();
    const CliResult diff = Run({"--address", "1-3", "diff", file_});
    // Exit 3 means the line differs from the file; after the restore the same diff must give 0.
    EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
    // Address, parameter, its register, the module's value, the file's.
    EXPECT_TRUE(diff.OutLines().contains(QStringLiteral("2\t输入1/数字滤波常数--LB\t1048\t9\t1")))
        << diff.out.toStdString();
    // Exactly one line names that register, so modules 1 and 3, which match the file, add no
    // difference of their own.
    EXPECT_EQ(diff.OutLines().filter(QStringLiteral("\t1048\t")).size(), 1);

    const CliResult restored = Run({"--json", "--address", "1-3", "restore", file_, "--yes"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(restored.out.toUtf8()).object();
    const QJsonArray modules = document["modules"].toArray();
    ASSERT_EQ(modules.size(), 3);
    // The JSON modules follow the address list: index 1 is address 2, the only one with something
    // to write.
    EXPECT_EQ(modules[1].toObject()["result"].toString(), "confirmed");
    EXPECT_EQ(modules[1].toObject()["confirmed"].toInt(), 1);
    // Module 1 already equals the file it was saved from, so restoring writes nothing to it.
    EXPECT_EQ(modules[0].toObject()["written"].toInt(), 0);
    EXPECT_EQ(Run({"--address", "1-3", "diff", file_}).exitCode, 0);
}

TEST_F(CliLineConfig, AModuleOfTheOtherCatalogueIsSkippedAndTheRunFails) {
    Start(true);
    const CliResult restored = Run({"--address", "1-3", "restore", file_, "--yes"});
    EXPECT_EQ(restored.exitCode, 1) << restored.out.toStdString();
    const QStringList lines = restored.OutLines();
    // Three module lines and one more; index 2 is address 3, the module of the older catalogue.
    ASSERT_EQ(lines.size(), 4) << restored.out.toStdString();
    EXPECT_TRUE(lines[2].startsWith("地址3") && lines[2].contains("已跳过"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[1].contains("已确认")) << lines[1].toStdString();
    // The skip comes before anything is written: no recorded write is addressed to module 3.
    for (const RecordedRequest& write : WritesOf(sim_.ReadRecord())) EXPECT_NE(write.addr, 3);
}

TEST_F(CliLineConfig, BadListsAreUsageErrorsBeforeThePort) {
    Start();
    // Every refused run below is measured against this count, so any request sent by one of them
    // would show at the end.
    const size_t before = sim_.ReadRecord().size();
    const struct {
        QStringList arguments;
        QString named;
    } cases[] = {
        {{"--address", "1-3,2", "restore", "FILE", "--yes"}, "地址2在列表中出现了两次"},
        {{"--address", "1,1", "diff", "FILE"}, "地址1在列表中出现了两次"},
        {{"--address", "1-3", "restore", "FILE", "--yes", "--line-rows"}, "--line-rows"},
        {{"--address", "1-3", "restore", "FILE", "--dry-run"}, "--dry-run"},
    };
    // A duplicate address, alone or inside a range, and options that these cases pair with an
    // address list are all refused, each error naming its cause.
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        // The saved file's path is known only after Start, so the cases carry a placeholder that
        // is filled in here.
        arguments.replaceInStrings("FILE", file_);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
    // A file cut short is refused before any request too.
    QFile whole(file_);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray text = whole.readAll();
    QFile cut(dir_.filePath("cut.tarvo.json"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(text.left(text.size() / 2));
    cut.close();
    const CliResult truncated = Run({"--address", "1-3", "restore", cut.fileName(), "--yes"});
    // A broken file ends with exit 1, not the usage error's 2, yet the record size shows that
    // nothing went out to the line.
    EXPECT_EQ(truncated.exitCode, 1);
    EXPECT_TRUE(truncated.err.contains("cut.tarvo.json")) << truncated.err.toStdString();
    EXPECT_EQ(sim_.ReadRecord().size(), before);
}

}  // namespace
}  // namespace tarvo::test
