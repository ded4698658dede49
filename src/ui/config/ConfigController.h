#pragma once
// ConfigController: configuration files and the commissioning report,
// "保存参数到文件", "与文件比较", "从文件恢复参数" and "生成调试报告". The
// module work is the operations of src/module, run on the session; this
// controller asks for files, shows the comparison and the restore's plan and
// says how it went. The buttons are usable while the module's pages are
// unlocked (EnableConfigButtons, as the window says).
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "module/ConfigCompare.h"
#include "module/ConfigSnapshot.h"
#include "session/WindowServices.h"

class QPushButton;
class QWidget;

namespace tarvo {

class LineSession;
struct ConfigReadResult;
struct RestorePlan;

class ConfigController : public QObject {
    Q_OBJECT
  public:
    // Dialogs and message boxes open over `window`.
    ConfigController(LineSession& session, WindowServices services, QWidget* window);

    // The row of the four buttons (disabled until the pages are unlocked),
    // to be placed by the window; the buttons rest while an operation runs.
    QWidget* BuildConfigBar();
    // The bar's texts again in the language now in force.
    void RetranslateUi();
    void EnableConfigButtons(bool enabled);

    void SaveConfigBtnClick();
    void CompareConfigBtnClick();
    void RestoreConfigBtnClick();
    void ReportBtnClick();

    // Controls, named as the objects are (objectName).
    QPushButton* SaveConfigBtn = nullptr;
    QPushButton* CompareConfigBtn = nullptr;
    QPushButton* RestoreConfigBtn = nullptr;
    QPushButton* ReportBtn = nullptr;

  signals:
    // A restore wrote to the module: what is shown of it is read again.
    void ModuleValuesChanged();

  private:
    BusLine CurrentLine() const;
    RunReadMemory& ConfigReadMemory();
    void ReadConfigThen(std::function<QString()> title, bool live,
                        std::function<void(ConfigReadResult&)> then);
    bool ReadCheckedFile(const QString& path, ConfigSnapshot* file);
    void ShowDifferences(const std::vector<ConfigDifference>& differences, const QString& leftTitle,
                         const QString& rightTitle);
    void ShowRestorePlan(const ConfigSnapshot& file, const ConfigSnapshot& module,
                         const ModuleInfo& info);
    void RunRestore(const RestorePlan& plan);
    void WriteReport(const QString& path, const ConfigReadResult& read);

    LineSession& session_;
    WindowServices services_;
    QWidget* window_;
    // Runs the module refused, kept while the same module is connected.
    RunReadMemory configReadMemory_;
    std::string configSession_;
};

}  // namespace tarvo
