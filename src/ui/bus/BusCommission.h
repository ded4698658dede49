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
#include <vector>

#include "LineResultView.h"
#include "module/AssignAddress.h"
#include "module/LineApply.h"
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
    // The address write of `row`'s module (to `to`) went out but the module
    // was not found as it should be afterwards.
    void MoveUnconfirmed(int row, uint8_t to);

  private:
    void ShowAssignOutcome(int row, const AssignOutcome& outcome);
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
