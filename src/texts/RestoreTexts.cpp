#include "RestoreTexts.h"

#include <charconv>

#include "FailureTexts.h"

namespace tarvo {
namespace {

// Ten significant digits, as a file's values are named in its messages.
std::string NumberText(double number) {
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 10);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string ParamLabel(const ConfigParam& param) {
    return param.group + " / " + param.name;
}

const char* StateText(WriteState state) {
    switch (state) {
        case WriteState::Verified:
            return "已写入并校验：";
        case WriteState::Written:
            return "已写入（通讯参数，未回读）：";
        case WriteState::NotReadBack:
            return "已写入，未回读（已取消）：";
        case WriteState::Sent:
            return "已发送，未确认（已取消）：";
        case WriteState::Failed:
            return "失败：";
        case WriteState::Pending:
            break;
    }
    return "未写入：";
}

bool TookEffect(WriteState state) {
    return state == WriteState::Verified || state == WriteState::Written ||
           state == WriteState::NotReadBack;
}

bool WasSent(WriteState state) {
    return state == WriteState::Sent;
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

std::string SummaryText(const RestoreReport& report) {
    const int done = report.Count(WriteState::Verified) + report.Count(WriteState::Written) +
                     report.Count(WriteState::NotReadBack);
    if (report.result == kConfigOk) return "共写入" + std::to_string(done) + "个参数。";
    const std::string written = "此前已写入的参数：" + NameList(report.items, TookEffect) + "。";
    if (report.result != kConfigCancelled) return "写入中止。" + written;
    std::string text = "已取消。" + written;
    if (report.Count(WriteState::Sent) > 0) {
        text +=
            "已发送但未确认的参数：" + NameList(report.items, WasSent) + "（仪表可能已采用新值）。";
    }
    return text;
}

}  // namespace

std::string RangeProblemText(const RangeProblem& problem) {
    const std::string value = NumberText(problem.value);
    switch (problem.kind) {
        case RangeKind::NoSuchOption:
            return "选项编号" + value + "不存在（应为0到" +
                   std::to_string(problem.optionCount - 1) + "）";
        case RangeKind::OutOfRange:
            return "值" + value + "超出范围（" + NumberText(problem.low) + "到" +
                   NumberText(problem.high) + "）";
        case RangeKind::Within:
            break;
    }
    return {};
}

std::string SkipReasonText(const SkipReason& reason) {
    switch (reason.kind) {
        case SkipKind::NotReadable:
            return "此仪表无此参数（或当前权限下不可读）";
        case SkipKind::NotInModule:
            return "此仪表无此参数";
        case SkipKind::Hidden:
            return "隐藏参数";
        case SkipKind::ReadOnly:
            return "只读参数";
        case SkipKind::BackupCommand:
            return "备份页命令";
        case SkipKind::Calibration:
            return "标定数据（未勾选“包括标定数据”）";
        case SkipKind::AboveLevel:
            return "当前权限不足";
        case SkipKind::OutOfRange:
            return RangeProblemText(reason.range);
    }
    return {};
}

std::string RestoreRefusalText(const RestoreRefusal& refusal) {
    switch (refusal.kind) {
        case RefusalKind::OtherModel:
            return "文件来自另一型号的仪表（" + refusal.fileIdentity + "），不能恢复到此仪表（" +
                   refusal.moduleIdentity + "）";
        case RefusalKind::OtherCatalogue:
            return "文件的参数表（固件版本" + std::to_string(refusal.fileFirmware) +
                   "）与此仪表（固件版本" + std::to_string(refusal.moduleFirmware) +
                   "）的参数表不同，不能恢复";
        case RefusalKind::None:
            break;
    }
    return {};
}

std::string RestoreWarningText(const RestoreWarning& warning) {
    const std::string file = std::to_string(warning.fileValue);
    const std::string module = std::to_string(warning.moduleValue);
    if (warning.kind == WarningKind::OtherChannelCount)
        return "文件来自" + file + "通道的仪表，此仪表有" + module + "个通道";
    return "文件来自固件版本" + file + "的仪表，此仪表为固件版本" + module;
}

std::string RestoreConfirmText(const RestorePlan& plan) {
    return "确认写入" + std::to_string(plan.writes.size()) + "个参数？";
}

std::string RestoreItemDetailText(const RestoreItem& item) {
    return item.state == WriteState::Failed ? WriteFailureText(item.outcome) : std::string();
}

std::string RestoreReportText(const RestoreReport& report) {
    std::string text;
    for (const RestoreItem& item : report.items) {
        text += StateText(item.state) + ParamLabel(item.param) + " = " + item.param.text;
        if (const std::string detail = RestoreItemDetailText(item); !detail.empty())
            text += "（" + detail + "）";
        text += "\n";
    }
    return text + SummaryText(report);
}

}  // namespace tarvo
