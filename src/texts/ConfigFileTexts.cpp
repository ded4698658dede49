/*
 * Turns a configuration file's first problem into one sentence: where it lies in the file, then
 * what is wrong. DocumentText, FieldText and ParamText each handle their own set of problem kinds,
 * and the three sets do not overlap. Each returns empty for the kinds it does not handle, so
 * FileProblemText can join all three after PlaceText and get only the one message that applies.
 * ConfigFileErrorText chooses between such a problem and a plain file failure.
 */
#include "ConfigFileTexts.h"

#include <QString>

#include "FailureTexts.h"
#include "Sentence.h"

namespace tarvo {
namespace {

// Ten significant digits, as a file's numbers are named.
std::string NumberText(double number) {
    // The 'g' format with precision 10 drops trailing zeros and uses exponent form for large
    // magnitudes: 1.5 gives "1.5", 1e12 gives "1e+12".
    return QString::number(number, 'g', 10).toStdString();
}

std::string Quoted(const std::string& text) {
    // The quote marks go through Sentence too, so a translation can choose its own.
    return Filled(Sentence("ConfigFileTexts", "“%1”"), {text});
}

std::string TypeText(FieldType type) {
    switch (type) {
        case FieldType::Number:
            return Sentence("ConfigFileTexts", "数字");
        case FieldType::Bool:
            return Sentence("ConfigFileTexts", "true或false");
        case FieldType::Object:
            return Sentence("ConfigFileTexts", "对象");
        case FieldType::Array:
            return Sentence("ConfigFileTexts", "数组");
        case FieldType::Text:
            break;
    }
    // FieldType::Text, and any value the switch does not name, reads as text.
    return Sentence("ConfigFileTexts", "文字");
}

std::string PlaceText(const FileProblem& p) {
    switch (p.section) {
        case FileSection::Line:
            return Sentence("ConfigFileTexts", "通讯设置：");
        case FileSection::Module:
            return Sentence("ConfigFileTexts", "仪表信息：");
        case FileSection::Param: {
            // paramIndex counts from zero and the text from one, so index 2 reads as 第3个参数.
            const std::string index = std::to_string(p.paramIndex + 1);
            // An address of 0 leaves the address out; address 524 gives 第3个参数（地址524）：.
            std::string place = p.address != 0
                                    ? Filled(Sentence("ConfigFileTexts", "第%1个参数（地址%2）："),
                                             {index, std::to_string(p.address)})
                                    : Filled(Sentence("ConfigFileTexts", "第%1个参数："), {index});
            // A problem inside the parameter's status part is marked after the place's colon.
            return place + (p.inStatus ? Sentence("ConfigFileTexts", "状态中") : "");
        }
        case FileSection::Root:
            break;
    }
    // Root problems concern the whole document and carry no place prefix.
    return {};
}

// What is wrong with the file as a whole.
std::string DocumentText(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::NotJson:
            // number is shown as the byte position, and found is shown after it as it stands.
            return Filled(Sentence("ConfigFileTexts", "不是有效的JSON（第%1字节处：%2）"),
                          {std::to_string(p.number), p.found});
        case FileProblemKind::NotAnObject:
            return Sentence("ConfigFileTexts", "内容不是一个JSON对象");
        case FileProblemKind::NotConfigFile:
            return Sentence("ConfigFileTexts",
                            "不是TARVO-MAX参数配置文件（缺少“format”: \"tarvo-max-config\"）");
        case FileProblemKind::UnsupportedVersion:
            // Names both the file's version and kConfigFormatVersion, the one this build reads.
            return Filled(Sentence("ConfigFileTexts", "不支持的文件格式版本%1（本软件读取版本%2）"),
                          {std::to_string(p.number), std::to_string(kConfigFormatVersion)});
        case FileProblemKind::TooLarge:
            return Filled(Sentence("ConfigFileTexts", "文件过大（%1字节）"),
                          {std::to_string(p.number)});
        default:
            return {};
    }
}

// What is wrong with one field.
std::string FieldText(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::FieldMissing:
            return Filled(Sentence("ConfigFileTexts", "缺少%1"), {Quoted(p.key)});
        case FileProblemKind::FieldWrongType:
            return Filled(Sentence("ConfigFileTexts", "%1应为%2"),
                          {Quoted(p.key), TypeText(p.expected)});
        case FileProblemKind::FieldOutOfRange:
            // low and high print as integers while the file's value keeps its fraction, so 2.5
            // against 1 to 4 reads as 文件中为2.5.
            return Filled(Sentence("ConfigFileTexts", "%1应为%2到%3的整数，文件中为%4"),
                          {Quoted(p.key), std::to_string(p.low), std::to_string(p.high),
                           NumberText(p.value)});
        case FileProblemKind::BadParity:
            return Filled(Sentence("ConfigFileTexts", "“parity”应为N、O或E，文件中为%1"),
                          {Quoted(p.found)});
        case FileProblemKind::WrongCatalogue:
            // The expected name comes from CatalogueName for the file's firmware and is shown
            // beside the name the file gave.
            return Filled(
                Sentence("ConfigFileTexts", "参数表%1与固件版本%2不符（应为%3）"),
                {Quoted(p.found), std::to_string(p.firmware), Quoted(CatalogueName(p.firmware))});
        default:
            return {};
    }
}

// What is wrong with one parameter.
std::string ParamText(const FileProblem& p) {
    const std::string value = NumberText(p.value);
    switch (p.kind) {
        case FileProblemKind::UnknownKind:
            return Filled(Sentence("ConfigFileTexts", "未知的种类%1"), {Quoted(p.found)});
        case FileProblemKind::WrongKind:
            return Filled(Sentence("ConfigFileTexts", "种类应为“%1”，文件中为“%2”"),
                          {ParamKindName(p.expectedKind), ParamKindName(p.foundKind)});
        case FileProblemKind::RealTooLarge:
            return Filled(Sentence("ConfigFileTexts", "值%1超出单精度浮点数的范围"), {value});
        case FileProblemKind::NotWhole:
            return Filled(Sentence("ConfigFileTexts", "值应为整数，文件中为%1"), {value});
        case FileProblemKind::IntegerTooLarge:
            return Filled(
                Sentence("ConfigFileTexts", "值%1超出整数的范围（-2147483648到2147483647）"),
                {value});
        case FileProblemKind::NotInCatalogue:
            return Filled(Sentence("ConfigFileTexts", "此地址不在固件版本%1的参数表中"),
                          {std::to_string(p.firmware)});
        case FileProblemKind::DuplicateAddress:
            return Filled(Sentence("ConfigFileTexts", "地址%1重复出现"),
                          {std::to_string(p.number)});
        default:
            return {};
    }
}

}  // namespace

std::string FileProblemText(const FileProblem& problem) {
    // A parameter that is not an object gets no place prefix; the sentence names its one-based
    // index itself.
    if (problem.kind == FileProblemKind::ParamNotObject)
        return Filled(Sentence("ConfigFileTexts", "第%1个参数不是对象"),
                      {std::to_string(problem.paramIndex + 1)});
    // A Param problem at index 2 and address 524, of kind NotWhole with value 1.5, gives
    // 第3个参数（地址524）：值应为整数，文件中为1.5.
    return PlaceText(problem) + DocumentText(problem) + FieldText(problem) + ParamText(problem);
}

std::string ConfigFileErrorText(const ConfigFileError& error) {
    // A problem kind other than None takes precedence; only without one is the file failure
    // reported.
    if (error.problem.kind != FileProblemKind::None)
        return Filled(Sentence("ConfigFileTexts", "配置文件有误：%1"),
                      {FileProblemText(error.problem)});
    return FileFailureText(error.file);
}

}  // namespace tarvo
