/*
 * Words what became of each module in a run over several modules: a short result, why a module
 * stayed incomplete or unread, and the state of a write that was not confirmed. Every wording goes
 * through Sentence in the "LineOutcomeTexts" context, so the language in force picks it. A skip
 * adds RestoreRefusalText of its refusal.
 */
#include "LineOutcomeTexts.h"

#include "ConnectTexts.h"
#include "FailureTexts.h"
#include "RestoreTexts.h"
#include "Sentence.h"

namespace tarvo {

std::string LineResultText(const LineModuleOutcome& outcome) {
    switch (outcome.result) {
        case LineModuleResult::Confirmed:
            return Sentence("LineOutcomeTexts", "已确认");
        case LineModuleResult::Differs:
            return Sentence("LineOutcomeTexts", "有差异");
        case LineModuleResult::Skipped:
            return Filled(Sentence("LineOutcomeTexts", "已跳过（%1）"),
                          {RestoreRefusalText(outcome.refusal)});
        case LineModuleResult::Incomplete:
            return Sentence("LineOutcomeTexts", "未完成");
        case LineModuleResult::Unread:
            return Sentence("LineOutcomeTexts", "未读取");
        case LineModuleResult::Cancelled:
            // Cancelled breaks out to share the final return, so any result value not listed also
            // reads as cancelled.
            break;
    }
    return Sentence("LineOutcomeTexts", "已取消");
}

std::string LineResultDetail(const LineModuleOutcome& outcome, const std::string& linkName) {
    if (outcome.result != LineModuleResult::Incomplete &&
        outcome.result != LineModuleResult::Unread)
        return {};
    // A write the module refused has its own reason; a read that failed the
    // transaction's.
    for (const RestoreItem& item : outcome.report.items)
        if (item.state == WriteState::Failed) return RestoreItemDetailText(item, linkName);
    // Reached only when no item failed: a refused write's reason comes first, then a read failure,
    // then a connect result.
    if (outcome.failure.kind != ReadFailureKind::None)
        return ReadFailureText(outcome.failure, linkName);
    // Not identified: another device, or no answer at all.
    if (outcome.connected != 0 && outcome.connected != kConnectOk)
        return ConnectResultText(outcome.connected, outcome.info);
    // A connect result of 0 or kConnectOk, with no failed item or read failure, leaves nothing to
    // say.
    return {};
}

std::string UnconfirmedStateText(WriteState state) {
    switch (state) {
        case WriteState::Verified:
            return {};
        case WriteState::Written:
        case WriteState::NotReadBack:
            return Sentence("LineOutcomeTexts", "已写入，未回读");
        case WriteState::Sent:
            return Sentence("LineOutcomeTexts", "已发送，未确认");
        case WriteState::Failed:
            return Sentence("LineOutcomeTexts", "写入失败");
        case WriteState::Pending:
            // Pending, and any state not listed, falls through to the not-written wording.
            break;
    }
    return Sentence("LineOutcomeTexts", "未写入");
}

}  // namespace tarvo
