/*
 * Builds the failure sentences for line transactions, reads, writes and files. Line failures go
 * through LineResultText under a 通讯失败 prefix, and ReadFailureText and WriteFailureText reuse that
 * prefix. File failures join a per-step prefix with a reason.
 */
#include "FailureTexts.h"

#include "LinkTexts.h"
#include "Sentence.h"
#include "module/ConfigTypes.h"

namespace tarvo {
namespace {

std::string FileStepText(FileStep step) {
    switch (step) {
        case FileStep::Open:
            return Sentence("FailureTexts", "无法打开文件：");
        case FileStep::Read:
            return Sentence("FailureTexts", "读取文件失败：");
        case FileStep::Create:
            return Sentence("FailureTexts", "无法创建文件：");
        case FileStep::Write:
            return Sentence("FailureTexts", "写入文件失败：");
        case FileStep::Save:
            return Sentence("FailureTexts", "保存文件失败：");
        case FileStep::Refused:
            return Sentence("FailureTexts", "不能写入：");
        case FileStep::None:
            break;
    }
    // FileStep::None, or any step not named, gives no prefix and leaves the reason alone.
    return {};
}

}  // namespace

std::string LineFailureText(int32_t result, const std::string& linkName) {
    return Filled(Sentence("FailureTexts", "通讯失败：%1"), {LineResultText(result, linkName)});
}

std::string ReadFailureText(const ReadFailure& failure, const std::string& linkName) {
    switch (failure.kind) {
        case ReadFailureKind::Line:
            return LineFailureText(failure.lineResult, linkName);
        case ReadFailureKind::NotANumber:
            return Filled(
                Sentence("FailureTexts", "参数“%1”（地址%2）的值不是有效数字（%3），无法保存"),
                {failure.paramName, std::to_string(2 * failure.address),
                 ShortestFloatText(failure.value)});
        case ReadFailureKind::NothingToRead:
            return Sentence("FailureTexts", "当前权限下没有可读取的参数，请先输入密码");
        // None, and any kind not named, yield empty text.
        case ReadFailureKind::None:
            break;
    }
    return {};
}

std::string WriteFailureText(const WriteOutcome& outcome, const std::string& linkName) {
    switch (outcome.result) {
        case kWriteValueFailed:
            // A write answered with Modbus exception 1 to 4: the module took
            // the request and refused the value (its exception 3 reads as the
            // master's "寄存器数量错误", which alone would not say so). 4 is also
            // the closing window's abort, when nobody reads this any more.
            if (outcome.lineResult >= 1 && outcome.lineResult <= 4)
                return Filled(Sentence("FailureTexts", "仪表拒绝了写入的值（异常码%1：%2）"),
                              {std::to_string(outcome.lineResult),
                               LineResultText(outcome.lineResult, linkName)});
            // Other codes under kWriteValueFailed are transaction failures and are worded like a
            // key write's.
            return LineFailureText(outcome.lineResult, linkName);
        case kWriteKeyFailed:
            return LineFailureText(outcome.lineResult, linkName);
        case kWriteReadBackFailed:
            // Wraps the line failure, giving 回读失败，通讯失败： followed by the link's reason.
            return Filled(Sentence("FailureTexts", "回读失败，%1"),
                          {LineFailureText(outcome.lineResult, linkName)});
        case kWriteMismatch:
            // Both floats go through ShortestFloatText, the same form the NotANumber read uses.
            return Filled(Sentence("FailureTexts", "回读值%1与写入值%2不同"),
                          {ShortestFloatText(outcome.readBack), ShortestFloatText(outcome.value)});
        // Results not listed, success among them, give empty text.
        default:
            return {};
    }
}

std::string FileFailureText(const FileFailure& failure) {
    // A full device replaces the reason with a fixed sentence. Otherwise the failure's own reason
    // follows the step's prefix, as in 无法创建文件： followed by it.
    return FileStepText(failure.step) + (failure.deviceFull
                                             ? Sentence("FailureTexts", "磁盘空间不足或设备不可用")
                                             : failure.reason);
}

}  // namespace tarvo
