#include "FailureTexts.h"

#include "LinkTexts.h"
#include "module/ConfigTypes.h"

namespace tarvo {
namespace {

const char* FileStepText(FileStep step) {
    switch (step) {
        case FileStep::Open:
            return "无法打开文件：";
        case FileStep::Read:
            return "读取文件失败：";
        case FileStep::Create:
            return "无法创建文件：";
        case FileStep::Write:
            return "写入文件失败：";
        case FileStep::Save:
            return "保存文件失败：";
        case FileStep::None:
            break;
    }
    return "";
}

}  // namespace

std::string LineFailureText(int32_t result) {
    return "通讯失败：" + LineResultText(result);
}

std::string ReadFailureText(const ReadFailure& failure) {
    switch (failure.kind) {
        case ReadFailureKind::Line:
            return LineFailureText(failure.lineResult);
        case ReadFailureKind::NotANumber:
            return "参数“" + failure.paramName + "”（地址" + std::to_string(2 * failure.address) +
                   "）的值不是有效数字（" + ShortestFloatText(failure.value) + "），无法保存";
        case ReadFailureKind::NothingToRead:
            return "当前权限下没有可读取的参数，请先输入密码";
        case ReadFailureKind::None:
            break;
    }
    return {};
}

std::string WriteFailureText(const WriteOutcome& outcome) {
    switch (outcome.result) {
        case kWriteKeyFailed:
        case kWriteValueFailed:
            return LineFailureText(outcome.lineResult);
        case kWriteReadBackFailed:
            return "回读失败，" + LineFailureText(outcome.lineResult);
        case kWriteMismatch:
            return "回读值" + ShortestFloatText(outcome.readBack) + "与写入值" +
                   ShortestFloatText(outcome.value) + "不同";
        default:
            return {};
    }
}

std::string FileFailureText(const FileFailure& failure) {
    return FileStepText(failure.step) +
           (failure.deviceFull ? std::string("磁盘空间不足或设备不可用") : failure.reason);
}

}  // namespace tarvo
