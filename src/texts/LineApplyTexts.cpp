#include "LineApplyTexts.h"

#include "FailureTexts.h"
#include "RestoreTexts.h"
#include "Sentence.h"
#include "texts/ConnectTexts.h"

namespace tarvo {
namespace {

std::string Unconfirmed(const LineModuleOutcome& outcome) {
    std::string names;
    for (const ConfigParam& param : outcome.Unconfirmed()) {
        if (!names.empty()) names += ", ";
        names += param.group + '/' + param.name;
    }
    return names;
}

}  // namespace

std::string LineModuleSentence(const LineModuleOutcome& outcome, const std::string& linkName) {
    const std::string written = std::to_string(outcome.Written());
    const std::string confirmed = std::to_string(outcome.Confirmed());
    switch (outcome.result) {
        case LineModuleResult::Confirmed:
            if (outcome.report.items.empty()) return Sentence("LineApplyTexts", "已确认，无需写入");
            return Filled(Sentence("LineApplyTexts", "已确认：写入%1项，全部回读一致"), {written});
        case LineModuleResult::Differs:
            return Filled(Sentence("LineApplyTexts", "与文件不同（%1项）"),
                          {std::to_string(outcome.differences.size())});
        case LineModuleResult::Skipped:
            return Filled(Sentence("LineApplyTexts", "已跳过，未写入：%1"),
                          {RestoreRefusalText(outcome.refusal)});
        case LineModuleResult::Incomplete: {
            std::string text = Filled(
                Sentence("LineApplyTexts", "未完成：已写入%1项，其中%2项回读一致；未确认：%3"),
                {written, confirmed, Unconfirmed(outcome)});
            if (outcome.failure.kind != ReadFailureKind::None)
                text += Filled(Sentence("LineApplyTexts", "（%1）"),
                               {ReadFailureText(outcome.failure, linkName)});
            return text;
        }
        case LineModuleResult::Unread:
            return Filled(Sentence("LineApplyTexts", "无法读取，未写入：%1"),
                          {outcome.failure.kind != ReadFailureKind::None
                               ? ReadFailureText(outcome.failure, linkName)
                               : ConnectResultText(outcome.connected, outcome.info, nullptr)});
        case LineModuleResult::Cancelled:
            return Filled(Sentence("LineApplyTexts", "已取消：已写入%1项，其中%2项回读一致"),
                          {written, confirmed});
    }
    return {};
}

}  // namespace tarvo
