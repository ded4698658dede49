#pragma once
// Commissioning from the bus table: "分配地址" gives the selected module
// another address (AssignAddress), "应用配置文件…" writes one file to the
// ticked modules (ApplyFileToModules) and "与文件比较…" checks them against
// one (CheckModulesAgainstFile). The work is src/module's, run as the
// session's operations (polling paused meanwhile, resumed after); this
// controller asks what to do, shows the progress over all modules and the
// result per module.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LineResultView.h"
#include "module/AssignAddress.h"
#include "module/LineApply.h"
#include "module/LineChange.h"
#include "session/WindowServices.h"

class QWidget;

namespace tarvo {

class BusPage;
class LineSession;
struct BatchRecord;
struct ConfigSnapshot;

class BusCommission : public QObject {
    Q_OBJECT
  public:
    // Dialogs and messages open over `window`.
    BusCommission(LineSession& session, WindowServices services, BusPage* page, QWidget* window);

    void AssignClick();
    void ApplyClick();
    void CheckClick();

  signals:
    // The module of `row` answers at its new address, identity proven; the
    // session's list holds it there.
    void ModuleMoved(int row);
    // What became of `row`'s module where the table's state would not say
    // it: a write that went out but was not proven, a move to another rate
    // or parity. `away`: it no longer answers at the line's settings, so is
    // not to be polled there.
    void ModuleNoted(int row, const QString& note, bool away);

  private:
    // What an assignment did: the address (when it was to change), then the
    // move to another rate or parity (when asked for and the address went
    // well), and why the port could not go back to the line's settings.
    struct AssignRun {
        uint8_t from = 0;
        std::optional<AssignOutcome> assign;
        std::optional<LineChangeOutcome> change;
        std::optional<std::string> portError;
    };
    void ShowAssignOutcome(int row, const AssignRun& run, const BusLine& line);
    // The ticked modules' addresses; none (and the user told) when none is.
    std::vector<uint8_t> TickedAddresses();
    // A checked file the user chose; false when none.
    bool ChooseFile(ConfigSnapshot* file, QString* path);
    // Asks for the file, then what the run needs, then runs it.
    void AskAndRun(LineResultView::Run run);
    void RunOnModules(LineResultView::Run run, const ConfigSnapshot& file, const QString& path,
                      const std::vector<uint8_t>& addresses, const LineApplyOptions& options);
    // "保存批次记录…": the CSV where the user says, the HTML page beside it.
    void SaveRecord(const BatchRecord& record, QWidget* over);
    // The access code known for the modules: the one in view's, else the
    // first a module of the table was unlocked with.
    int32_t KnownAccessCode(const std::vector<uint8_t>& addresses) const;

    LineSession& session_;
    WindowServices services_;
    BusPage* page_;
    QWidget* window_;
};

}  // namespace tarvo
