#include "ProgressTexts.h"

namespace tarvo {

std::string ProgressText(const OperationProgress& p) {
    switch (p.what) {
        case ProgressStep::Identifying:
            return "正在识别仪表...";
        case ProgressStep::ReadingDecimals:
            return "正在读取小数点位数...";
        case ProgressStep::FillingPage:
            return "正在读取参数 " + p.name + "...";
        case ProgressStep::FillingPageRow:
            return "正在读取参数 " + p.name + "：第" + std::to_string(p.step) + "/" +
                   std::to_string(p.steps) + "行";
        case ProgressStep::ReadingStatus:
            return "正在读取参数状态...";
        case ProgressStep::ReadingValues:
            return "正在读取参数值...";
        case ProgressStep::ReadDone:
            return "参数读取完成";
        case ProgressStep::Writing:
            return "正在写入“" + p.name + "”...";
        case ProgressStep::WriteDone:
            return "写入完成";
        case ProgressStep::Probing:
            return "正在搜索：" + ScanLineText(p.line) + " 地址" + std::to_string(p.address);
    }
    return {};
}

}  // namespace tarvo
