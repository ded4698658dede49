#pragma once
// MeasurementController: the live values. It owns the panel beside the
// parameter pages (MeasurementGrid with one row per value of the connected
// module, and StateLabel saying what an operation under way does), the
// recording panel of the bottom bar, "显示波形" with its channel field and
// the trend window it shows. The values come from the session's polling;
// what the connection does to them (rows relabelled, values greyed or
// cleared, a recording ended) follows its signals, wired by the window.
#include <QObject>
#include <array>
#include <cstdint>

#include "session/WindowServices.h"

class QLabel;
class QLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvo {

class CrossEdit;
class LineSession;
class RecordingPanel;
class TGraphFrm;
struct MeasurementMessage;

constexpr int kMeasurementRowCapacity = 13;
// The most channels the row tables can describe: channels, two cold
// junctions and the decimals' padding entry must fit into 13 entries.
constexpr int kMaxMeasurementChannels = 9;

class MeasurementController : public QObject {
    Q_OBJECT
  public:
    // Labels rows for eight channels until a module says otherwise.
    MeasurementController(LineSession& session, WindowServices services, QObject* parent);

    // The panel of the live values (grid and state label), to be placed by
    // the window.
    QWidget* BuildValuePanel();
    // The waveform row of the settings page: channel field and "显示波形".
    QLayout* BuildGraphRow();
    // "开始记录" and what the recording does, a child of `bar`.
    RecordingPanel* BuildRecording(QWidget* bar);
    // The grid's headers and row labels, when the window is first shown.
    void SetUpGrid();
    // The texts again in the language now in force.
    void RetranslateUi();

    void SetUpMeasurementRows(uint8_t channelCount);
    // A polling result: the values, a recording's row and the trend's point.
    void OnMeasurementMessage(const MeasurementMessage& message);
    void GraphBtnClick();

    // What the connection's signals do here.
    void ModuleConnected();
    void ModuleReturned(bool sameModule);
    // The connection is replaced or the window closes: a recording ends.
    void EndRecording();
    void GreyLiveValues(bool grey);
    void ClearValues();
    // What an operation does, in the state label while it runs.
    void ShowProgress(const QString& text);
    void HideProgress();

    std::array<std::array<char, 64>, kMeasurementRowCapacity> MeasurementRowTexts{};
    int WaveformShown = 0;
    // The trend window, created with the other windows at start-up.
    TGraphFrm* GraphFrm = nullptr;

    // Controls, named as the objects are (objectName).
    QWidget* ValuePanel = nullptr;
    QTableWidget* MeasurementGrid = nullptr;
    QLabel* StateLabel = nullptr;
    CrossEdit* GraphEdit = nullptr;
    QPushButton* GraphBtn = nullptr;
    // "开始记录"/"停止记录" and the running recording (RecordingPanel.h).
    RecordingPanel* Recording = nullptr;

  private:
    void FillMeasurementRowTexts(int channelCount);
    // Widens the label column to its longest text.
    void FitLabelColumn();
    void BuildGrid();
    void BuildStateLabel();

    LineSession& session_;
    WindowServices services_;
    // The channel count the row labels were written for.
    int rowChannels_ = 8;
};

}  // namespace tarvo
