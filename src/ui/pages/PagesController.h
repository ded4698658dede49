#pragma once
// PagesController: the parameter pages. It owns "输入密码并读取参数" with the
// dialog that asks for the access code, the tabs of the pages the code
// admits (PageControl1, one TParamPage per group), reading the page in view
// from the module, and the events of the pages' grids: which editor and
// number format a cell gets, the option list of an enumeration cell, and
// the row button that writes the value or asks for a calibration point.
//
// A fill runs as an operation off the window's thread; each row it reads is
// handed to the window's thread and drawn into the grid if that grid still
// exists (its page may have been rebuilt meanwhile). Bringing another page
// into view cancels the fill under way and reads that page after it ended.
// A fill that does not complete says why and leaves its page marked as not
// read; when the same module comes back, the page in view so marked is read
// again.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "FillFailureText.h"
#include "module/ModuleConnection.h"
#include "session/WindowServices.h"
#include "toolkit/ParamGrid.h"

class QPushButton;
class QTabWidget;
class QWidget;

namespace tarvo {

class LineSession;
class TPasswordForm;
struct ShownRow;
struct WriteOutcome;

class PagesController : public QObject {
    Q_OBJECT
  public:
    // Dialogs and message boxes open over `window`.
    PagesController(LineSession& session, WindowServices services, QWidget* window);

    // "输入密码并读取参数", a child of `bar`, created where the bar's keyboard
    // order wants it.
    QPushButton* BuildPasswordButton(QWidget* bar);
    // The tabs of the pages, to be placed by the window.
    QTabWidget* BuildTabs();

    // The button, the page tabs and the grids (names, headers, option
    // texts, buttons) in the language in force; the values stay.
    void RetranslateUi();

    // Asks for the access code and opens one page per group it admits.
    void SetPasswordBtnClick();
    // Reads the page in view from the module (once pages are built).
    void PageControl1Change();
    // Reads the page of `grid` as one operation; `then` runs after it unless
    // it was cancelled. While another page's fill runs, that fill is
    // cancelled and this one starts when it has ended.
    void FillParamPage(QWidget* grid, std::function<void()> then = {});
    // True while a page is being read from the module.
    bool Filling() const { return fillRunning_; }
    // Removes every page; the features that need pages follow PagesRemoved.
    void RemovePages();

    // What the pages do when the connection changes.
    // "打开串口" accepted: remembers whether the module now connected was
    // unlocked, and with which code.
    void RememberUnlocked();
    // A module identified: the same module at the same address keeps its
    // pages and code, any other loses them.
    void ModuleConnected();
    // The port came back: another module's pages go and the code is asked again.
    void ModuleReturned(bool sameModule);
    // A connection failed: no pages and no unlocking.
    void ForgetModule();

    // Reads the channels' decimals again as an operation of its own; the live
    // values show the result. -1 when another operation runs.
    int32_t ReadChannelDecimals();

    // Events of the parameter grids.
    void ParamGridGetEditorType(ParamGrid* grid, int col, int row, ParamGrid::EditorKind* editor);
    void ParamGridGetFloatFormat(ParamGrid* grid, int col, int row, bool isNumber, QString* format);
    void ParamGridGetEditorProp(ParamGrid* grid, int col, int row, QStringList* list);
    void ParamGridButtonClick(ParamGrid* grid, int col, int row);

    // What a fill hands over, drawn on the window's thread (GridFillSink).
    void LayOutFillGrid(ParamGrid* grid, uint8_t rowCount);
    void PlaceFillRows(ParamGrid* grid, const std::vector<ShownRow>& rows);
    void PlaceFillValue(ParamGrid* grid, int index, const ShownRow& row, float value);

    // Controls, named as the objects are (objectName).
    QPushButton* SetPasswordBtn = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Created at the first unlock unless the window was handed one.
    TPasswordForm* PasswordForm = nullptr;
    // Pages are built for the module connected and may be read.
    bool PagesReady = false;

  signals:
    void PagesBuilt();
    void PagesRemoved();
    // The row button of a calibration point.
    void CalibrationRequested(uint16_t address, uint16_t adAddress, const QString& pointName,
                              const QString& captionText, uint8_t decimals);
    // What the operation under way does, for the label beside the live values.
    void ProgressShown(const QString& text);
    void ProgressHidden();

  private:
    // The refusal's text when the code typed opens no page.
    // Empty when the pages were built; otherwise why not.
    QString Unlock();
    void BuildPages(const std::vector<uint8_t>& groups);
    void ClearTabs();
    void StartFill(ParamGrid* grid, std::function<void()> then);
    void FillEnded(ParamGrid* grid, FillEnd end, const std::function<void()>& then);
    // Marks the page of `grid` read or not read; a failure is said.
    void ShowFillEnd(ParamGrid* grid, FillEnd end);
    void AttachGridHandlers(ParamGrid* grid);
    bool RequestCalibration(ParamGrid* grid, int row, int32_t address);
    void WriteRow(ParamGrid* grid, int row, int32_t address);
    // What the row write's outcome leaves to say: a failure, or a value the
    // module took but that did not read back equal.
    void SayRowWrite(const WriteOutcome& outcome);

    LineSession& session_;
    WindowServices services_;
    QWidget* window_;
    bool fillRunning_ = false;
    QPointer<ParamGrid> pendingFill_;
    // The unlocked module connected when "打开串口" was accepted, and the
    // code that opened its pages.
    struct UnlockedModule {
        ModuleInfo module;
        int32_t code = 0;
    };
    std::optional<UnlockedModule> unlocked_;
};

}  // namespace tarvo
