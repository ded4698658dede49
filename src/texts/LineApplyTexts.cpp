/*
 * Words a line-wide apply or check, both for each module and in total. LineOutcomeSentence joins
 * Who, the result word, Detail and any warnings. Detail chooses its text by result; for applies it
 * uses ApplyDetail, which builds the written and confirmed counts and lists the unconfirmed
 * parameters. LineSummarySentence counts results across all modules. LineResultKey gives
 * untranslated keys for scripts, while LineResultWordOf, LineResultDetail and UnconfirmedStateText
 * give shorter texts.
 */
#include "LineApplyTexts.h"

#include "ConnectTexts.h"
#include "FailureTexts.h"
#include "LinkTexts.h"
#include "RestoreTexts.h"
#include "Sentence.h"

namespace tarvo {
namespace {

std::string Label(const ConfigParam& param) {
    // Joins group and name with " / ", the form every parameter list below uses.
    return param.group + " / " + param.name;
}

std::string List(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        // The separator goes before every name but the first; an empty list gives empty text.
        if (!list.empty()) list += Sentence("LineApplyTexts", "、");
        list += name;
    }
    return list;
}

// Who the module is: its address and, once identified, its identity.
std::string Who(const LineModuleOutcome& outcome) {
    const std::string address =
        Filled(Sentence("LineApplyTexts", "地址%1"), {std::to_string(outcome.address)});
    const std::string identity = IdentityText(outcome.info);
    // Before identification the identity is empty and only 地址3 is shown; after it, 地址3 · is
    // followed by the identity.
    return identity.empty() ? address : address + " · " + identity;
}

// What an apply did: written and confirmed, and the parameters not
// confirmed with what stopped them.
std::string ApplyDetail(const LineModuleOutcome& outcome, const std::string& linkName) {
    // A report with no items means nothing needed writing; otherwise the counts come from the
    // outcome's Written and Confirmed.
    std::string text =
        outcome.report.items.empty()
            ? Sentence("LineApplyTexts", "没有需要写入的参数")
            : Filled(Sentence("LineApplyTexts", "写入%1个参数，确认%2个"),
                     {std::to_string(outcome.Written()), std::to_string(outcome.Confirmed())});
    std::vector<std::string> unconfirmed;
    for (const RestoreItem& item : outcome.report.items) {
        // Each item that is not Verified is listed, with its reason in brackets when
        // RestoreItemDetailText gives one.
        if (item.state == WriteState::Verified) continue;
        std::string name = Label(item.param);
        if (const std::string why = RestoreItemDetailText(item, linkName); !why.empty())
            name += Filled(Sentence("LineApplyTexts", "（%1）"), {why});
        unconfirmed.push_back(name);
    }
    if (!unconfirmed.empty())
        text += Filled(Sentence("LineApplyTexts", "；未确认：%1"), {List(unconfirmed)});
    // differences counts the values the apply did not write; they are counted here but not named.
    if (!outcome.differences.empty())
        text +=
            Filled(Sentence("LineApplyTexts", "；%1个值未写入（超出范围、权限不足或此仪表没有）"),
                   {std::to_string(outcome.differences.size())});
    // The address row differs on every module but one by design: not said.
    std::vector<std::string> leftOut;
    for (const RestoreWrite& write : outcome.lineRowsLeftOut)
        if (write.param.address != kAddressParam) leftOut.push_back(Label(write.param));
    // Only the remaining communication rows are named, joined by List.
    if (!leftOut.empty())
        text += Filled(Sentence("LineApplyTexts", "；通讯参数未写入：%1"), {List(leftOut)});
    return text;
}

std::string Detail(const LineModuleOutcome& outcome, LineWork work, const std::string& linkName) {
    switch (outcome.result) {
        case LineModuleResult::Skipped:
            // A skipped module is explained by the refusal that stopped its apply.
            return RestoreRefusalText(outcome.refusal);
        case LineModuleResult::Unread: {
            // If the module connected but the read failed, the read failure alone is given.
            // Otherwise the connect result is given in its command-line form, with the place built
            // from the failed transaction.
            if (outcome.connected == kConnectOk) return ReadFailureText(outcome.failure, linkName);
            // One line, naming where the read failed.
            const ConnectFailurePlace place{LineResultText(outcome.failure.lineResult, linkName),
                                            linkName, outcome.address};
            return ConnectResultText(outcome.connected, outcome.info, &place);
        }
        case LineModuleResult::Differs:
            return Filled(Sentence("LineApplyTexts", "%1处与文件不同"),
                          {std::to_string(outcome.differences.size())});
        case LineModuleResult::Confirmed:
            // Under a check, confirmed means the module matches the file and nothing was written.
            if (work == LineWork::Check) return Sentence("LineApplyTexts", "与文件一致");
            return ApplyDetail(outcome, linkName);
        case LineModuleResult::Incomplete:
            return ApplyDetail(outcome, linkName);
        case LineModuleResult::Cancelled:
            // A cancelled check has no detail beyond its word.
            if (work == LineWork::Check) return {};
            // Cancelled before its writes began (or before the module).
            if (outcome.report.items.empty()) return Sentence("LineApplyTexts", "没有写入任何参数");
            return ApplyDetail(outcome, linkName);
    }
    // Reached only for a result outside the enumeration, since every named case returns.
    return {};
}

}  // namespace

std::string LineResultWord(LineModuleResult result) {
    switch (result) {
        case LineModuleResult::Confirmed:
            return Sentence("LineApplyTexts", "已确认");
        case LineModuleResult::Differs:
            return Sentence("LineApplyTexts", "有差异");
        case LineModuleResult::Skipped:
            return Sentence("LineApplyTexts", "已跳过");
        case LineModuleResult::Incomplete:
            return Sentence("LineApplyTexts", "未完成");
        case LineModuleResult::Unread:
            return Sentence("LineApplyTexts", "未读取");
        case LineModuleResult::Cancelled:
            break;
    }
    // Cancelled and any value not named share 已取消.
    return Sentence("LineApplyTexts", "已取消");
}

// Fixed ASCII keys that are not passed through Sentence, so they stay the same under any
// translation.
const char* LineResultKey(LineModuleResult result) {
    switch (result) {
        case LineModuleResult::Confirmed:
            return "confirmed";
        case LineModuleResult::Differs:
            return "differs";
        case LineModuleResult::Skipped:
            return "skipped";
        case LineModuleResult::Incomplete:
            return "incomplete";
        case LineModuleResult::Unread:
            return "unread";
        case LineModuleResult::Cancelled:
            break;
    }
    return "cancelled";
}

std::string LineOutcomeSentence(const LineModuleOutcome& outcome, LineWork work,
                                const std::string& linkName) {
    // A confirmed apply at address 3, with no identity, every write confirmed and no warnings,
    // gives 地址3：已确认：写入5个参数，确认5个.
    std::string text =
        Who(outcome) + Sentence("LineApplyTexts", "：") + LineResultWord(outcome.result);
    if (const std::string detail = Detail(outcome, work, linkName); !detail.empty())
        text += Sentence("LineApplyTexts", "：") + detail;
    // Each warning is added in its own bracket after the detail.
    for (const RestoreWarning& warning : outcome.warnings)
        text += Filled(Sentence("LineApplyTexts", "（警告：%1）"), {RestoreWarningText(warning)});
    return text;
}

std::string LineSummarySentence(const std::vector<LineModuleOutcome>& outcomes) {
    std::string counts;
    // Counts go in this fixed order and zero counts are skipped: 3 confirmed and 1 unread give
    // 4个仪表：3个已确认，1个未读取. An empty list gives 0个仪表： with nothing after it.
    for (const LineModuleResult result :
         {LineModuleResult::Confirmed, LineModuleResult::Differs, LineModuleResult::Incomplete,
          LineModuleResult::Skipped, LineModuleResult::Unread, LineModuleResult::Cancelled}) {
        int n = 0;
        for (const LineModuleOutcome& o : outcomes) n += o.result == result;
        if (n == 0) continue;
        if (!counts.empty()) counts += Sentence("LineApplyTexts", "，");
        counts += Filled(Sentence("LineApplyTexts", "%1个%2"),
                         {std::to_string(n), LineResultWord(result)});
    }
    return Filled(Sentence("LineApplyTexts", "%1个仪表：%2"),
                  {std::to_string(outcomes.size()), counts});
}

std::string LineResultWordOf(const LineModuleOutcome& outcome) {
    // Only a skipped module's word carries its reason, in brackets.
    if (outcome.result != LineModuleResult::Skipped) return LineResultWord(outcome.result);
    return Filled(Sentence("LineApplyTexts", "已跳过（%1）"),
                  {RestoreRefusalText(outcome.refusal)});
}

std::string LineResultDetail(const LineModuleOutcome& outcome, const std::string& linkName) {
    // Only incomplete and unread modules get a detail here.
    if (outcome.result != LineModuleResult::Incomplete &&
        outcome.result != LineModuleResult::Unread)
        return {};
    // A write the module refused has its own reason; a read that failed the
    // transaction's.
    for (const RestoreItem& item : outcome.report.items)
        if (item.state == WriteState::Failed) return RestoreItemDetailText(item, linkName);
    // With no failed write, the read failure comes next, if there is one.
    if (outcome.failure.kind != ReadFailureKind::None)
        return ReadFailureText(outcome.failure, linkName);
    // Not identified: another device, or no answer at all.
    if (outcome.connected != 0 && outcome.connected != kConnectOk)
        return ConnectResultText(outcome.connected, outcome.info);
    // Empty when the connect code is zero or kConnectOk and nothing else failed. Other connect
    // codes use the window's wording, without a place.
    return {};
}

std::string UnconfirmedStateText(WriteState state) {
    switch (state) {
        case WriteState::Verified:
            return {};
        case WriteState::Written:
        case WriteState::NotReadBack:
            // Written and NotReadBack read the same: the value went out but no read-back confirmed
            // it.
            return Sentence("LineApplyTexts", "已写入，未回读");
        case WriteState::Sent:
            return Sentence("LineApplyTexts", "已发送，未确认");
        case WriteState::Failed:
            return Sentence("LineApplyTexts", "写入失败");
        case WriteState::Pending:
            break;
    }
    // Pending and any state not named read as not written.
    return Sentence("LineApplyTexts", "未写入");
}

}  // namespace tarvo
