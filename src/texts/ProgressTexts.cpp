/*
 * Maps one OperationProgress to its sentence by its step, in the "ProgressTexts" context. Only the
 * steps that carry a parameter, a row count or a probe fill placeholders. Parameter names go
 * through CatalogueText while reading, but the Writing step shows p.name as it stands.
 */
#include "ProgressTexts.h"

#include "LineTexts.h"
#include "Sentence.h"
#include "paramdb/CatalogueLanguage.h"

namespace tarvo {

std::string ProgressText(const OperationProgress& p) {
    switch (p.what) {
        case ProgressStep::Identifying:
            return Sentence("ProgressTexts", "正在识别仪表...");
        case ProgressStep::ReadingDecimals:
            return Sentence("ProgressTexts", "正在读取小数点位数...");
        case ProgressStep::FillingPage:
            return Filled(Sentence("ProgressTexts", "正在读取参数 %1..."),
                          {CatalogueText(p.name.c_str())});
        // step and steps are shown as given, so step 3 of 11 reads "第3/11行".
        case ProgressStep::FillingPageRow:
            return Filled(
                Sentence("ProgressTexts", "正在读取参数 %1：第%2/%3行"),
                {CatalogueText(p.name.c_str()), std::to_string(p.step), std::to_string(p.steps)});
        case ProgressStep::ReadingStatus:
            return Sentence("ProgressTexts", "正在读取参数状态...");
        case ProgressStep::ReadingValues:
            return Sentence("ProgressTexts", "正在读取参数值...");
        case ProgressStep::ReadingParam:
            return Sentence("ProgressTexts", "正在读取参数...");
        case ProgressStep::ReadDone:
            return Sentence("ProgressTexts", "参数读取完成");
        case ProgressStep::Writing:
            return Filled(Sentence("ProgressTexts", "正在写入“%1”..."), {p.name});
        case ProgressStep::WriteDone:
            return Sentence("ProgressTexts", "写入完成");
        case ProgressStep::Probing:
            // The probe shows the character format being tried through LineFormatSentence, then
            // the address being probed.
            return Filled(Sentence("ProgressTexts", "正在搜索：%1 地址%2"),
                          {LineFormatSentence(p.line), std::to_string(p.address)});
    }
    // A step value outside the cases gives an empty string.
    return {};
}

}  // namespace tarvo
