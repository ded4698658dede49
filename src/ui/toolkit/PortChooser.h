#pragma once
// The serial port chooser: lists every port present as "COMn  device" (with
// maker, model and serial number for a USB converter) and
// keeps the chosen port number. It follows converters being plugged in and
// pulled out by looking at the port list again every 1.5 s, and whenever
// its list opens; a chosen number whose device is absent stays listed as
// "COMn (不存在)" so the setting is not lost.
#include <QComboBox>
#include <functional>
#include <vector>

#include "serial/PortNames.h"

class QTimer;

namespace tarvo {

class PortChooser : public QComboBox {
    Q_OBJECT
  public:
    using Enumerator = std::function<std::vector<PortEntry>()>;

    explicit PortChooser(Enumerator enumerate = EnumeratePorts, QWidget* parent = nullptr);

    // 1 = COM1.
    int PortNumber() const { return number_; }
    void SetPortNumber(int number);
    // Looks at the ports present now and rebuilds the list when it changed.
    void Refresh();
    // Interval of the automatic refresh; 0 turns it off.
    void SetRefreshInterval(int ms);
    // While a line is open the automatic refresh rests (the open line's
    // port is watched on its own, and looking at every port costs a
    // hundred file look-ups); it resumes, looking at once, when `follow`.
    void FollowPorts(bool follow);

    void showPopup() override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Rebuild();
    void OnActivated(int index);

    Enumerator enumerate_;
    std::vector<PortEntry> ports_;
    int number_ = 1;
    int intervalMs_;
    bool following_ = true;
    QTimer* timer_;
};

// How to pin a converter to a number, for the settings page: names the real
// link folder and the converter's stable /dev/serial/by-id name.
QString PortPinningHelpText();

}  // namespace tarvo
