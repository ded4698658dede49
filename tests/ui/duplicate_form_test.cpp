// The duplication dialog: what can be chosen for a module of a given size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "GuiTestSupport.h"
#include "ui/maintenance/DuplicateForm.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo {
namespace {

// True when the item at row `item` of DestListBox has the enabled flag.
bool Enabled(const TDuplicateForm& form, int item) {
    return form.DestListBox->item(item)->flags().testFlag(Qt::ItemIsEnabled);
}

TEST(DuplicateForm, OffersOnlyTheModulesChannelsAndKeepsTheChoicesOfTheLastUse) {
    test::EnsureApplication();
    TDuplicateForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("复制通道参数"));
    EXPECT_EQ(form.SourceChannel(), 1);
    ASSERT_EQ(form.DestListBox->count(), 8);
    EXPECT_EQ(form.DestListBox->item(2)->text(), QStringLiteral("通道3"));

    form.SourceEdit->setText(QStringLiteral("8"));
    form.DestListBox->item(1)->setCheckState(Qt::Checked);
    // For a 6-channel module, items 7 and 8 are disabled and the source of 8 is read as 6.
    form.PrepareForChannels(6);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Enabled(form, i), i < 6) << i;
    // A source beyond the module's channels is its last channel.
    EXPECT_EQ(form.SourceChannel(), 6);
    // Bit i of TickedMask stands for item i. Only item 1, channel 2, is ticked, so the mask is
    // 0x02.
    EXPECT_EQ(form.TickedMask(), 0x02);

    // A larger module enables them again; the choices stay.
    form.PrepareForChannels(8);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Enabled(form, i)) << i;
    // The source reads 8 again, so the text 8 was kept and only the value read from it was limited
    // to 6.
    EXPECT_EQ(form.SourceChannel(), 8);
    EXPECT_EQ(form.TickedMask(), 0x02);
}

TEST(DuplicateForm, SelectAllTicksAndClearsEveryItemDisabledOnesIncluded) {
    test::EnsureApplication();
    TDuplicateForm form;
    form.PrepareForChannels(6);
    form.SelAllCheckBox->click();
    // Select all ticks all eight items, including the two disabled ones, which gives 0xFF.
    EXPECT_EQ(form.TickedMask(), 0xFF);
    form.SelAllCheckBox->click();
    EXPECT_EQ(form.TickedMask(), 0x00);
}

TEST(DuplicateForm, ConfirmAndAbandonCloseWithTheirResults) {
    test::EnsureApplication();
    TDuplicateForm form;
    // OK is the default button and Abort is not auto-default, so Enter confirms.
    EXPECT_TRUE(form.OKBtn->isDefault());
    EXPECT_FALSE(form.AbortBtn->autoDefault());
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The result follows the last button pressed: Accepted after OK, Rejected after Abort.
    form.AbortBtn->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tarvo
