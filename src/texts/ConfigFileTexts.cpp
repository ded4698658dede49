#include "ConfigFileTexts.h"

#include <QString>

#include "FailureTexts.h"

namespace tarvo {
namespace {

// Ten significant digits, as a file's numbers are named.
std::string NumberText(double number) {
    return QString::number(number, 'g', 10).toStdString();
}

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

const char* TypeText(FieldType type) {
    switch (type) {
        case FieldType::Number:
            return "数字";
        case FieldType::Bool:
            return "true或false";
        case FieldType::Object:
            return "对象";
        case FieldType::Array:
            return "数组";
        case FieldType::Text:
            break;
    }
    return "文字";
}

std::string PlaceText(const FileProblem& p) {
    switch (p.section) {
        case FileSection::Line:
            return "通讯设置：";
        case FileSection::Module:
            return "仪表信息：";
        case FileSection::Param: {
            std::string place = "第" + std::to_string(p.paramIndex + 1) + "个参数";
            if (p.address != 0) place += "（地址" + std::to_string(p.address) + "）";
            return place + "：" + (p.inStatus ? "状态中" : "");
        }
        case FileSection::Root:
            break;
    }
    return {};
}

// What is wrong with the file as a whole.
std::string DocumentText(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::NotJson:
            return "不是有效的JSON（第" + std::to_string(p.number) + "字节处：" + p.found + "）";
        case FileProblemKind::NotAnObject:
            return "内容不是一个JSON对象";
        case FileProblemKind::NotConfigFile:
            return "不是TARVO-MAX参数配置文件（缺少“format”: \"tarvo-max-config\"）";
        case FileProblemKind::UnsupportedVersion:
            return "不支持的文件格式版本" + std::to_string(p.number) + "（本软件读取版本" +
                   std::to_string(kConfigFormatVersion) + "）";
        case FileProblemKind::TooLarge:
            return "文件过大（" + std::to_string(p.number) + "字节）";
        default:
            return {};
    }
}

// What is wrong with one field.
std::string FieldText(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::FieldMissing:
            return "缺少" + Quoted(p.key);
        case FileProblemKind::FieldWrongType:
            return Quoted(p.key) + "应为" + TypeText(p.expected);
        case FileProblemKind::FieldOutOfRange:
            return Quoted(p.key) + "应为" + std::to_string(p.low) + "到" + std::to_string(p.high) +
                   "的整数，文件中为" + NumberText(p.value);
        case FileProblemKind::BadParity:
            return "“parity”应为N、O或E，文件中为" + Quoted(p.found);
        case FileProblemKind::WrongCatalogue:
            return "参数表" + Quoted(p.found) + "与固件版本" + std::to_string(p.firmware) +
                   "不符（应为" + Quoted(CatalogueName(p.firmware)) + "）";
        default:
            return {};
    }
}

// What is wrong with one parameter.
std::string ParamText(const FileProblem& p) {
    const std::string value = NumberText(p.value);
    switch (p.kind) {
        case FileProblemKind::UnknownKind:
            return "未知的种类" + Quoted(p.found);
        case FileProblemKind::WrongKind:
            return std::string("种类应为“") + ParamKindName(p.expectedKind) + "”，文件中为“" +
                   ParamKindName(p.foundKind) + "”";
        case FileProblemKind::RealTooLarge:
            return "值" + value + "超出单精度浮点数的范围";
        case FileProblemKind::NotWhole:
            return "值应为整数，文件中为" + value;
        case FileProblemKind::IntegerTooLarge:
            return "值" + value + "超出整数的范围（-2147483648到2147483647）";
        case FileProblemKind::NotInCatalogue:
            return "此地址不在固件版本" + std::to_string(p.firmware) + "的参数表中";
        case FileProblemKind::DuplicateAddress:
            return "地址" + std::to_string(p.number) + "重复出现";
        default:
            return {};
    }
}

}  // namespace

std::string FileProblemText(const FileProblem& problem) {
    if (problem.kind == FileProblemKind::ParamNotObject)
        return "第" + std::to_string(problem.paramIndex + 1) + "个参数不是对象";
    return PlaceText(problem) + DocumentText(problem) + FieldText(problem) + ParamText(problem);
}

std::string ConfigFileErrorText(const ConfigFileError& error) {
    if (error.problem.kind != FileProblemKind::None)
        return "配置文件有误：" + FileProblemText(error.problem);
    return FileFailureText(error.file);
}

}  // namespace tarvo
