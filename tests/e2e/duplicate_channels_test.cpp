// Copying one channel's input parameters to others, against the simulated
// module: the requests on the line, the values that arrive, the message.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "maintenance_fixture.h"
#include "ui/session/OperationRunner.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test::maint {
namespace {

constexpr int kRows = 11;  // 零点修正--IA .. 突变时间(秒)--THD

int InputAddress(int row, int channel) {  // both 0-based
    return 516 + 14 * channel + row;
}

class DuplicateChannels : public MaintenanceFixture {
  protected:
    // Opens the dialog with the button, chooses `source` (1-based) and the
    // 1-based `targets`, and confirms (or abandons).
    void Copy(int source, std::vector<int> targets, bool confirm = true) {
        WhenShown(
            duplicate, [] { return true; },
            [=, this] {
                duplicate->SourceEdit->setText(QString::number(source));
                for (int i = 0; i < duplicate->DestListBox->count(); ++i) {
                    const bool ticked =
                        std::find(targets.begin(), targets.end(), i + 1) != targets.end();
                    duplicate->DestListBox->item(i)->setCheckState(ticked ? Qt::Checked
                                                                          : Qt::Unchecked);
                }
                (confirm ? duplicate->OKBtn : duplicate->AbortBtn)->click();
            });
        form->Maintenance().DuplicateBtn->setEnabled(true);
        form->Maintenance().DuplicateBtn->click();
        EXPECT_TRUE(form->WaitIdle());  // the copy runs off the window's thread
    }

    // Gives the source channel values apart from the defaults, so that the
    // copy is seen to move them.
    void SetUpSource(int channel) {
        SetParam(InputAddress(0, channel), 1.25f);  // 零点修正--IA
        SetParam(InputAddress(2, channel), 5.0f);   // 输入信号类型--IT
        SetParam(InputAddress(8, channel), 7.0f);   // 数字滤波常数--LB
    }

    // The key write and the 2·11 transfers to `target`, as the record shows them.
    void ExpectTargetCopied(const std::vector<RecordedRequest>& r, size_t at, int source,
                            int target, int rows = kRows) {
        ASSERT_GE(r.size(), at + 1 + 2 * rows);
        EXPECT_EQ(r[at].fn, 102);
        EXPECT_EQ(r[at].start, 0);
        EXPECT_EQ(r[at].value, accessCode);
        for (int k = 0; k < rows; ++k) {
            const RecordedRequest& read = r[at + 1 + 2 * k];
            const RecordedRequest& write = r[at + 2 + 2 * k];
            EXPECT_EQ(read.fn, 103) << k;
            EXPECT_EQ(read.start, 2 * InputAddress(k, source)) << k;
            EXPECT_EQ(read.count, 2) << k;
            EXPECT_EQ(write.fn, 102) << k;
            EXPECT_EQ(write.start, 2 * InputAddress(k, target)) << k;
        }
    }
};

TEST_F(DuplicateChannels, CopiesTheSourceBlockToEachTickedChannelIn46Transactions) {
    Start();
    SetUpSource(1);
    const size_t before = RecordSize();

    // What the copy reports as it goes (shown by the busy bar and the label).
    QStringList progress;
    const auto watch =
        QObject::connect(form->Runner(), &OperationRunner::Progress, [&](const QString& text) {
            if (progress.isEmpty() || progress.back() != text) progress << text;
        });
    Copy(2, {1, 3});
    QObject::disconnect(watch);

    EXPECT_EQ(progress, QStringList({"正在复制参数...", "正复制到通道1...", "正复制到通道3..."}));
    const auto r = Foreground(before);
    ASSERT_EQ(r.size(), 46u);
    ExpectTargetCopied(r, 0, 1, 0);
    ExpectTargetCopied(r, 23, 1, 2);
    for (int channel : {0, 2}) {
        EXPECT_EQ(Param(InputAddress(0, channel)), 1.25f) << channel;
        EXPECT_EQ(Param(InputAddress(2, channel)), 5.0f) << channel;
        EXPECT_EQ(Param(InputAddress(8, channel)), 7.0f) << channel;
    }
    EXPECT_EQ(Param(InputAddress(0, 3)), 0.0f);  // not ticked: untouched
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{Shown::Information, "参数复制成功"}}));
    EXPECT_TRUE(StateLabelHidden());
    EXPECT_TRUE(Polling());
    EXPECT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());
}

TEST_F(DuplicateChannels, StopsAtAFailedReadKeepingWhatWasCopiedBeforeIt) {
    // The first target reads register 1070 (row 5 of channel 2) unharmed;
    // the second target's read of it is refused.
    Start({"--exception", "1070:2", "--exception-skip", "1"});
    SetUpSource(1);
    const size_t before = RecordSize();

    Copy(2, {1, 3, 4});

    const auto r = Foreground(before);
    // Target 1 whole (23), then target 3: key, rows 0..4 (10), the failed read.
    ASSERT_EQ(r.size(), 23u + 1 + 10 + 1);
    ExpectTargetCopied(r, 0, 1, 0);
    ExpectTargetCopied(r, 23, 1, 2, 5);
    EXPECT_EQ(r.back().fn, 103);
    EXPECT_EQ(r.back().start, 1070);
    EXPECT_EQ(Param(InputAddress(0, 2)), 1.25f);                      // row 0 of target 3 written
    EXPECT_EQ(Param(InputAddress(8, 2)), Param(InputAddress(8, 3)));  // row 8 not
    EXPECT_EQ(Param(InputAddress(0, 3)), 0.0f);                       // target 4 untouched
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{Shown::Error, "参数复制失败"}}));
    EXPECT_TRUE(StateLabelHidden());
    EXPECT_TRUE(Polling());
}

TEST_F(DuplicateChannels, NothingToCopyOrCancelSendsNothing) {
    struct Case {
        const char* name;
        std::vector<int> targets;
        bool confirm;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"no target", {}, true, {{Shown::Information, "参数复制成功"}}},
        {"only the source", {2}, true, {{Shown::Information, "参数复制成功"}}},
        {"cancelled", {1, 3}, false, {}},
    };
    Start();
    for (const Case& c : cases) {
        messages.shown.clear();
        const size_t before = RecordSize();
        Copy(2, c.targets, c.confirm);
        EXPECT_TRUE(Foreground(before).empty()) << c.name;
        EXPECT_EQ(messages.shown, c.shown) << c.name;
        EXPECT_TRUE(Polling()) << c.name;
    }
}

TEST_F(DuplicateChannels, ASourceTheModuleLacksIsRefusedAndNothingSent) {
    Start({"--channels", "6"}, 6);
    for (int source : {0, 7, 8}) {
        SCOPED_TRACE(source);
        messages.shown.clear();
        const size_t before = RecordSize();
        Copy(source, {1, 2});
        EXPECT_TRUE(Foreground(before).empty());
        EXPECT_EQ(messages.shown,
                  (std::vector<Shown>{{Shown::Error, "源通道编号必须是1至6之间的整数！"}}));
        EXPECT_TRUE(Polling());
    }
}

TEST_F(DuplicateChannels, SelectAllOnASixChannelModuleWritesOnlyItsChannels) {
    Start({"--channels", "6"}, 6);
    const size_t before = RecordSize();
    WhenShown(
        duplicate, [] { return true; },
        [this] {
            duplicate->SourceEdit->setText(QStringLiteral("1"));
            duplicate->SelAllCheckBox->setChecked(false);
            duplicate->SelAllCheckBox->click();
            duplicate->OKBtn->click();
        });
    form->Maintenance().DuplicateBtn->click();
    EXPECT_TRUE(form->WaitIdle());  // the copy runs off the window's thread

    const auto r = Foreground(before);
    ASSERT_EQ(r.size(), 5u * 23);  // channels 2..6; the source and 7, 8 skipped
    for (int t = 1; t < 6; ++t) ExpectTargetCopied(r, 23 * (t - 1), 0, t);
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{Shown::Information, "参数复制成功"}}));
}

}  // namespace
}  // namespace tarvo::test::maint
