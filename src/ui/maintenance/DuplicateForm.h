#pragma once
// TDuplicateForm: picks the channel whose input parameters are copied and the
// channels they are copied to. Created once and reused, so the source and the
// ticks of one use are offered again at the next.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class CrossEdit;
class IMessages;

class TDuplicateForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kChannelItems = 8;

    explicit TDuplicateForm(QWidget* parent = nullptr, IMessages* messages = nullptr);

    // Before each opening: only the module's channels can be chosen.
    void PrepareForChannels(uint8_t channelCount);
    // The source channel, 1-based, within the channels of the last preparation.
    int SourceChannel() const;
    // Bit i set when item i is ticked, disabled items included.
    uint8_t TickedMask() const;

    void SelAllCheckBoxClick();

    CrossEdit* SourceEdit;
    QListWidget* DestListBox;
    QCheckBox* SelAllCheckBox;
    QPushButton* OKBtn;
    QPushButton* AbortBtn;
    QLabel* SourceLabel;
    QLabel* DestLabel;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    QWidget* BuildButtons();

    int sourceMaximum_ = kChannelItems;
};

}  // namespace tarvo
