/*
 * Words a configuration restore for display: why a file is refused or a value skipped, the
 * warnings, the confirmation prompt and the final report. RestoreReportText prints one line per
 * item, with a state prefix, "group / name = value" and, for failed writes, the failure text from
 * WriteFailureText. It then appends a summary whose wording depends on the report's result and on
 * which states the items reached. All wording goes through Sentence and Filled, so the same texts
 * follow the language in force.
 */
#include "RestoreTexts.h"

#include <charconv>

#include "FailureTexts.h"
#include "Sentence.h"

namespace tarvo {
namespace {

// Ten significant digits, as a file's values are named in its messages.
std::string NumberText(double number) {
    // to_chars in general format with precision 10 gives at most ten significant digits, so 1.0/3
    // prints as "0.3333333333" and 0.25 as "0.25"; if the conversion fails, the result is an empty
    // string.
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 10);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string ParamLabel(const ConfigParam& param) {
    return param.group + " / " + param.name;
}

// Pending, and any value not listed in the switch, falls out of it to the "未写入" prefix.
std::string StateText(WriteState state) {
    switch (state) {
        case WriteState::Verified:
            return Sentence("RestoreTexts", "已写入并校验：");
        case WriteState::Written:
            return Sentence("RestoreTexts", "已写入（通讯参数，未回读）：");
        case WriteState::NotReadBack:
            return Sentence("RestoreTexts", "已写入，未回读（已取消）：");
        case WriteState::Sent:
            return Sentence("RestoreTexts", "已发送，未确认（已取消）：");
        case WriteState::Failed:
            return Sentence("RestoreTexts", "失败：");
        case WriteState::Pending:
            break;
    }
    return Sentence("RestoreTexts", "未写入：");
}

// Written and NotReadBack count as having taken effect even though they were not read back; the
// same three states make up the done count in SummaryText.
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
        if (!list.empty()) list += Sentence("RestoreTexts", "、");
        list += ParamLabel(item.param);
    }
    return list.empty() ? Sentence("RestoreTexts", "无") : list;
}

// On success only the count is given: 3 Verified plus 1 Written gives "共写入4个参数。", followed by the
// partial note when the report is partial. On any other result the parameters that took effect are
// named. Only a cancel also names the writes that were sent but not confirmed.
std::string SummaryText(const RestoreReport& report) {
    const int done = report.Count(WriteState::Verified) + report.Count(WriteState::Written) +
                     report.Count(WriteState::NotReadBack);
    if (report.result == kConfigOk) {
        const std::string text =
            Filled(Sentence("RestoreTexts", "共写入%1个参数。"), {std::to_string(done)});
        return report.Partial() ? text + RestorePartialText(report.unapplied) : text;
    }
    const std::string written = Filled(Sentence("RestoreTexts", "此前已写入的参数：%1。"),
                                       {NameList(report.items, TookEffect)});
    if (report.result != kConfigCancelled)
        return Filled(Sentence("RestoreTexts", "写入中止。%1"), {written});
    std::string text = Filled(Sentence("RestoreTexts", "已取消。%1"), {written});
    if (report.Count(WriteState::Sent) > 0) {
        text += Filled(Sentence("RestoreTexts", "已发送但未确认的参数：%1（仪表可能已采用新值）。"),
                       {NameList(report.items, WasSent)});
    }
    return text;
}

}  // namespace

// NoSuchOption names the highest valid option number, optionCount - 1: with 26 options the text
// reads "应为0到25".
std::string RangeProblemText(const RangeProblem& problem) {
    const std::string value = NumberText(problem.value);
    switch (problem.kind) {
        case RangeKind::NoSuchOption:
            return Filled(Sentence("RestoreTexts", "选项编号%1不存在（应为0到%2）"),
                          {value, std::to_string(problem.optionCount - 1)});
        case RangeKind::OutOfRange:
            return Filled(Sentence("RestoreTexts", "值%1超出范围（%2到%3）"),
                          {value, NumberText(problem.low), NumberText(problem.high)});
        case RangeKind::Within:
            break;
    }
    return {};
}

// An out-of-range skip is worded by RangeProblemText, from the range carried in the reason.
std::string SkipReasonText(const SkipReason& reason) {
    switch (reason.kind) {
        case SkipKind::NotReadable:
            return Sentence("RestoreTexts", "此仪表无此参数（或当前权限下不可读）");
        case SkipKind::NotInModule:
            return Sentence("RestoreTexts", "此仪表无此参数");
        case SkipKind::Hidden:
            return Sentence("RestoreTexts", "隐藏参数");
        case SkipKind::ReadOnly:
            return Sentence("RestoreTexts", "只读参数");
        case SkipKind::BackupCommand:
            return Sentence("RestoreTexts", "备份页命令");
        case SkipKind::Calibration:
            return Sentence("RestoreTexts", "标定数据（未勾选“包括标定数据”）");
        case SkipKind::AboveLevel:
            return Sentence("RestoreTexts", "当前权限不足");
        case SkipKind::OutOfRange:
            return RangeProblemText(reason.range);
    }
    return {};
}

// RefusalKind::None gives an empty string, which callers can read as "not refused".
std::string RestoreRefusalText(const RestoreRefusal& refusal) {
    switch (refusal.kind) {
        case RefusalKind::OtherModel:
            return Filled(
                Sentence("RestoreTexts", "文件来自另一型号的仪表（%1），不能恢复到此仪表（%2）"),
                {refusal.fileIdentity, refusal.moduleIdentity});
        case RefusalKind::OtherCatalogue:
            return Filled(
                Sentence("RestoreTexts",
                         "文件的参数表（固件版本%1）与此仪表（固件版本%2）的参数表不同，不能恢复"),
                {std::to_string(refusal.fileFirmware), std::to_string(refusal.moduleFirmware)});
        case RefusalKind::None:
            break;
    }
    return {};
}

// Any kind other than OtherChannelCount gets the firmware wording.
std::string RestoreWarningText(const RestoreWarning& warning) {
    const std::string file = std::to_string(warning.fileValue);
    const std::string module = std::to_string(warning.moduleValue);
    if (warning.kind == WarningKind::OtherChannelCount)
        return Filled(Sentence("RestoreTexts", "文件来自%1通道的仪表，此仪表有%2个通道"),
                      {file, module});
    return Filled(Sentence("RestoreTexts", "文件来自固件版本%1的仪表，此仪表为固件版本%2"),
                  {file, module});
}

std::string RestorePartialText(int unapplied) {
    return Filled(Sentence("RestoreTexts",
                           "部分未恢复：文件中%1个参数的值未写入（见跳过的参数：超出范围、"
                           "权限不足或此仪表没有）。"),
                  {std::to_string(unapplied)});
}

std::string RestoreConfirmText(const RestorePlan& plan) {
    return Filled(Sentence("RestoreTexts", "确认写入%1个参数？"),
                  {std::to_string(plan.writes.size())});
}

// Only a Failed item has a detail; every other state yields an empty string.
std::string RestoreItemDetailText(const RestoreItem& item, const std::string& linkName) {
    return item.state == WriteState::Failed ? WriteFailureText(item.outcome, linkName)
                                            : std::string();
}

// Each item ends with a newline, but the summary appended last does not.
std::string RestoreReportText(const RestoreReport& report, const std::string& linkName) {
    std::string text;
    for (const RestoreItem& item : report.items) {
        text += StateText(item.state) + ParamLabel(item.param) + " = " + item.param.text;
        if (const std::string detail = RestoreItemDetailText(item, linkName); !detail.empty())
            text += Filled(Sentence("RestoreTexts", "（%1）"), {detail});
        text += "\n";
    }
    return text + SummaryText(report);
}

}  // namespace tarvo
