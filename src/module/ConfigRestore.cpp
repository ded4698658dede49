#include "ConfigRestore.h"

#include <algorithm>
#include <cstring>

#include "ConfigValueRange.h"
#include "ParamWriteVerify.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// The communication page's rows that change how the module answers:
// 通讯地址--ADD, 通讯波特率--BAVD, 校验位--OES, 停止位--STOP (both catalogues).
constexpr int32_t kSlaveAddressRow = 16;
constexpr int32_t kBaudRateRow = 17;
constexpr int32_t kParityRow = 18;
constexpr int32_t kStopBitsRow = 19;
// Written in this order, the slave address last: until then the module still
// answers at the address the tool is sending to.
constexpr int32_t kLinkRowsInOrder[] = {kStopBitsRow, kParityRow, kBaudRateRow, kSlaveAddressRow};
// Options of 通讯波特率--BAVD, "2400bps" .. "230.4Kbps".
constexpr uint32_t kBaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
// Options of 校验位--OES: "N", "ODD", "EVEN".
constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even};
// The flag of a command or feature switch (attribute bits 0-7).
constexpr uint32_t kAttrSwitch = 0x04;
constexpr char kBackupGroupName[] = "备份";

bool IsBackupCommand(uint8_t group, uint8_t row) {
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return std::strcmp(name, kBackupGroupName) == 0 &&
           (ParamRowAttributes(group, row) & kAttrSwitch) != 0;
}

// Why a differing parameter is not written; empty when it is.
std::string SkipReason(const ConfigParam& file, const ConfigParam& module,
                       const RestoreOptions& options) {
    uint8_t row = 0;
    const uint8_t group = ParamFindAddress(file.address, &row);
    if (group == 0) return "此仪表无此参数";
    if (module.hidden || file.hidden) return "隐藏参数";
    if (module.readOnly || file.readOnly) return "只读参数";
    if (IsBackupCommand(group, row)) return "备份页命令";
    if (CaliChannelOfAddress(file.address) >= 0 && !options.includeCalibration)
        return "标定数据（未勾选“包括标定数据”）";
    if (ParamRowLevel(group, row) > ParamAccessLevel()) return "当前权限不足";
    // A module may hold a value outside its range (so a file may carry one),
    // but none is ever sent.
    if (const ParamDescriptor* descriptor = ParamRowDescriptor(group, row))
        return ValueOutsideRange(file, *descriptor);
    return {};
}

void ApplyLineChange(const ConfigParam& param, ModuleLine* line) {
    const int32_t option = static_cast<int32_t>(param.value);
    switch (param.address) {
        case kSlaveAddressRow:
            line->address = static_cast<uint8_t>(option);
            break;
        case kBaudRateRow:
            if (option >= 0 && option < int32_t(std::size(kBaudRates)))
                line->format.baudRate = kBaudRates[option];
            break;
        case kParityRow:
            if (option >= 0 && option < int32_t(std::size(kParities)))
                line->format.parity = kParities[option];
            break;
        case kStopBitsRow:
            line->format.stopBits = static_cast<uint8_t>(option);
            break;
        default:
            break;
    }
}

std::string ParamLabel(const ConfigParam& param) {
    return param.group + " / " + param.name;
}

bool TookEffect(WriteState state) {
    return state == WriteState::Verified || state == WriteState::Written ||
           state == WriteState::NotReadBack;
}

// The parameters whose state passes `in`, or "无".
std::string NameList(const std::vector<RestoreItem>& items, bool (*in)(WriteState)) {
    std::string list;
    for (const RestoreItem& item : items) {
        if (!in(item.state)) continue;
        if (!list.empty()) list += "、";
        list += ParamLabel(item.param);
    }
    return list.empty() ? "无" : list;
}

}  // namespace

bool ParamCutsLink(int32_t address) {
    return std::find(std::begin(kLinkRowsInOrder), std::end(kLinkRowsInOrder), address) !=
           std::end(kLinkRowsInOrder);
}

std::string RestorePlan::ConfirmText() const {
    return "确认写入" + std::to_string(writes.size()) + "个参数？";
}

std::string RestoreRefusal(const ConfigSnapshot& file, const ModuleInfo& info) {
    const std::string moduleIdentity = IdentityText(info);
    if (ModelOfIdentity(file.identity) != ModelOfIdentity(moduleIdentity)) {
        return "文件来自另一型号的仪表（" + file.identity + "），不能恢复到此仪表（" +
               moduleIdentity + "）";
    }
    if (file.catalogue != CatalogueName(info.firmware)) {
        return "文件的参数表（固件版本" + std::to_string(file.firmware) + "）与此仪表（固件版本" +
               std::to_string(info.firmware) + "）的参数表不同，不能恢复";
    }
    return {};
}

RestorePlan PlanRestore(const ConfigSnapshot& file, const ConfigSnapshot& module,
                        const ModuleInfo& info, const RestoreOptions& options) {
    RestorePlan plan;
    plan.refusal = RestoreRefusal(file, info);
    plan.refused = !plan.refusal.empty();
    if (plan.refused) return plan;
    if (file.firmware != info.firmware) {
        plan.warnings.push_back("文件来自固件版本" + std::to_string(file.firmware) +
                                "的仪表，此仪表为固件版本" + std::to_string(info.firmware));
    }
    if (file.channelCount != info.channelCount) {
        plan.warnings.push_back("文件来自" + std::to_string(file.channelCount) +
                                "通道的仪表，此仪表有" + std::to_string(info.channelCount) +
                                "个通道");
    }

    std::vector<RestoreWrite> linkWrites;
    for (const ConfigParam& wanted : file.params) {
        const ConfigParam* now = module.Find(wanted.address);
        if (now == nullptr) {
            plan.skipped.push_back({wanted, {}, "此仪表无此参数（或当前权限下不可读）"});
            continue;
        }
        if (ConfigParamWireValue(wanted) == ConfigParamWireValue(*now)) continue;
        if (std::string reason = SkipReason(wanted, *now, options); !reason.empty()) {
            plan.skipped.push_back({wanted, now->text, reason});
            continue;
        }
        RestoreWrite write{wanted, now->text, ParamCutsLink(wanted.address)};
        (write.cutsLink ? linkWrites : plan.writes).push_back(write);
    }

    plan.newLine = module.line;
    for (int32_t address : kLinkRowsInOrder) {
        for (const RestoreWrite& write : linkWrites) {
            if (write.param.address != address) continue;
            plan.writes.push_back(write);
            ApplyLineChange(write.param, &plan.newLine);
            plan.lineChanges = true;
        }
    }
    return plan;
}

int32_t PrepareRestore(const ModuleLink& link, const ModuleInfo& info, const ModuleLine& line,
                       const ConfigSnapshot& file, const RestoreOptions& options,
                       const SnapshotOptions& read, IOperationContext& context, RestorePlan* plan,
                       std::string* error) {
    *plan = RestorePlan{};
    plan->refusal = RestoreRefusal(file, info);
    if (!plan->refusal.empty()) {
        plan->refused = true;
        if (error) *error = plan->refusal;
        return kConfigRefused;
    }
    ConfigSnapshot module;
    const int32_t result = ReadConfigSnapshot(link, info, line, read, context, &module, error);
    if (result != kConfigOk) return result;
    *plan = PlanRestore(file, module, info, options);
    return kConfigOk;
}

int RestoreReport::Count(WriteState state) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [&](const RestoreItem& i) { return i.state == state; }));
}

std::string RestoreReport::Text() const {
    std::string text;
    for (const RestoreItem& item : items) {
        switch (item.state) {
            case WriteState::Verified:
                text += "已写入并校验：";
                break;
            case WriteState::Written:
                text += "已写入（通讯参数，未回读）：";
                break;
            case WriteState::NotReadBack:
                text += "已写入，未回读（已取消）：";
                break;
            case WriteState::Sent:
                text += "已发送，未确认（已取消）：";
                break;
            case WriteState::Failed:
                text += "失败：";
                break;
            case WriteState::Pending:
                text += "未写入：";
                break;
        }
        text += ParamLabel(item.param) + " = " + item.param.text;
        if (!item.detail.empty()) text += "（" + item.detail + "）";
        text += "\n";
    }
    const int done =
        Count(WriteState::Verified) + Count(WriteState::Written) + Count(WriteState::NotReadBack);
    if (result == kConfigOk) {
        text += "共写入" + std::to_string(done) + "个参数。";
    } else if (result == kConfigCancelled) {
        text += "已取消。此前已写入的参数：" + NameList(items, TookEffect) + "。";
        if (Count(WriteState::Sent) > 0) {
            text += "已发送但未确认的参数：" +
                    NameList(items, [](WriteState s) { return s == WriteState::Sent; }) +
                    "（仪表可能已采用新值）。";
        }
    } else {
        text += "写入中止。此前已写入的参数：" + NameList(items, TookEffect) + "。";
    }
    return text;
}

RestoreReport ExecuteRestore(const ModuleLink& link, const RestorePlan& plan,
                             IOperationContext& context) {
    RestoreReport report;
    for (const RestoreWrite& write : plan.writes) report.items.push_back({write.param, WriteState::Pending, {}});
    const int steps = static_cast<int>(plan.writes.size());
    for (int i = 0; i < steps; ++i) {
        if (context.Cancelled()) {
            report.result = kConfigCancelled;
            return report;
        }
        const RestoreWrite& write = plan.writes[i];
        context.Report("正在写入“" + write.param.name + "”...", i, steps);
        const WriteOutcome outcome = WriteParamVerified(link, write.param.address,
                                                        ConfigParamWireValue(write.param),
                                                        !write.cutsLink);
        RestoreItem& item = report.items[i];
        if (outcome.result == kWriteSentUnconfirmed) {
            item.state = WriteState::Sent;
            report.result = kConfigCancelled;
            return report;
        }
        if ((outcome.result == kWriteKeyFailed || outcome.result == kWriteValueFailed) &&
            context.Cancelled()) {
            report.result = kConfigCancelled;  // the cancel stopped this write on its way
            return report;
        }
        if (!WriteTookEffect(outcome)) {
            item.state = WriteState::Failed;
            item.detail = outcome.error;
            report.result = kConfigWriteFailed;
            return report;
        }
        if (outcome.result == kWriteNotReadBack) {
            item.state = WriteState::NotReadBack;
            report.result = kConfigCancelled;
            return report;
        }
        item.state = outcome.result == kWriteVerified ? WriteState::Verified : WriteState::Written;
    }
    context.Report("写入完成", steps, steps);
    return report;
}

}  // namespace tarvo
