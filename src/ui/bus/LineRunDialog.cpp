/*
 * Asks for confirmation before a file is applied to, or compared with, the ticked modules. The
 * constructor builds all the text from the file name and the address list. After the dialog is
 * accepted, the caller reads IncludeLineRows and AccessCode. The communication-rows box and its
 * note exist only for a write.
 */
#include "LineRunDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

LineRunDialog::LineRunDialog(bool write, const QString& fileName,
                             const std::vector<uint8_t>& addresses, int32_t accessCode,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("LineRunDialog"));
    setWindowTitle(write ? tr("应用配置文件") : tr("与文件比较"));
    QStringList list;
    // The addresses are joined with commas, so {3, 5, 9} gives "3,5,9".
    for (const uint8_t a : addresses) list << QString::number(a);
    const QString modules = list.join(QLatin1Char(','));
    QuestionLabel = Named(new QLabel(this), "LineRunQuestionLabel");
    QuestionLabel->setWordWrap(true);
    // Both texts use %1 for the file, %2 for the count and %3 for the addresses. The args are
    // given in that same order.
    QuestionLabel->setText(
        write ? tr("把文件“%1”写入勾选的%2台仪表（地址 %3）吗？")
                        .arg(fileName)
                        .arg(addresses.size())
                        .arg(modules) +
                    QStringLiteral("\n\n") +
                    tr("每台仪表先核对型号和参数目录，不相符的跳过，不写入任何参数；"
                       "只写入与文件不同的参数，每个参数写入后读回确认。")
              : tr("把勾选的%2台仪表（地址 %3）与文件“%1”比较吗？只读取，不写入。")
                    .arg(fileName)
                    .arg(addresses.size())
                    .arg(modules));
    LineRowsBox = Named(new QCheckBox(tr("也写入通讯参数（地址、波特率、校验位、停止位）"), this),
                        "LineRunLineRowsBox");
    LineRowsBox->setToolTip(tr("不勾选时不写入：否则所有仪表都会用文件中的同一个地址"));
    auto* left = new QLabel(tr("通讯参数不写入，除非勾选下面一项。"), this);
    // The note and the box are hidden for a comparison.
    left->setVisible(write);
    LineRowsBox->setVisible(write);
    CodeEdit = NewAccessCodeEdit(this, accessCode, "LineRunCodeEdit");
    auto* form = new QFormLayout;
    form->addRow(tr("密码："), CodeEdit);
    auto* buttons = NewActionButtons(this, write ? tr("写入") : tr("比较"), tr("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(QuestionLabel);
    layout->addWidget(left);
    layout->addWidget(LineRowsBox);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

bool LineRunDialog::IncludeLineRows() const {
    // This needs the box to be visible as well as ticked. For a comparison the box is hidden, so
    // this returns false.
    return LineRowsBox->isVisible() && LineRowsBox->isChecked();
}

int32_t LineRunDialog::AccessCode() const {
    // QString::toInt gives 0 for text that is not a whole number.
    return CodeEdit->text().toInt();
}

}  // namespace tarvo
