/*
 * Reads typed fields from a JSON object and remembers only the first problem, stamped with the
 * reader's place in the file. Each getter checks the QJsonValue's type. On a mismatch, Missing
 * records whether the key was absent or of another type. Because Fail keeps the first problem,
 * later getters still run and return values but cannot overwrite it. ProblemPlace and
 * ParamProblemPlace build the places readers are given.
 */
#include "JsonFieldReader.h"

#include <cmath>

namespace tarvo {

std::string JsonFieldReader::String(const char* key) {
    const QJsonValue value = object_.value(QLatin1String(key));
    if (!value.isString()) {
        Missing(key, value, FieldType::Text);
        return {};
    }
    return value.toString().toStdString();
}

double JsonFieldReader::Number(const char* key) {
    const QJsonValue value = object_.value(QLatin1String(key));
    // isDouble holds for every JSON number, whole or not, because QJsonValue keeps numbers as
    // double.
    if (!value.isDouble()) {
        Missing(key, value, FieldType::Number);
        return 0.0;
    }
    return value.toDouble();
}

int64_t JsonFieldReader::Whole(const char* key, int64_t low, int64_t high) {
    const double number = Number(key);
    // Ok reflects any earlier problem too, so after one failure every Whole returns 0, even for a
    // valid field.
    if (!Ok()) return 0;
    // With low 0 and high 10, the value 3.0 is taken, while 3.5 and 11 are FieldOutOfRange with
    // the bounds and value recorded.
    if (std::trunc(number) != number || number < double(low) || number > double(high)) {
        Fail(FileProblemKind::FieldOutOfRange, [&](FileProblem& p) {
            p.key = key;
            p.low = low;
            p.high = high;
            p.value = number;
        });
        return 0;
    }
    return static_cast<int64_t>(number);
}

bool JsonFieldReader::Bool(const char* key) {
    const QJsonValue value = object_.value(QLatin1String(key));
    if (!value.isBool()) {
        Missing(key, value, FieldType::Bool);
        return false;
    }
    return value.toBool();
}

QJsonObject JsonFieldReader::Object(const char* key) {
    const QJsonValue value = object_.value(QLatin1String(key));
    // Unlike the scalar getters, the converted value is returned even on a mismatch; toObject
    // gives an empty object for any non-object.
    if (!value.isObject()) Missing(key, value, FieldType::Object);
    return value.toObject();
}

QJsonArray JsonFieldReader::Array(const char* key) {
    const QJsonValue value = object_.value(QLatin1String(key));
    if (!value.isArray()) Missing(key, value, FieldType::Array);
    return value.toArray();
}

void JsonFieldReader::Missing(const char* key, const QJsonValue& value, FieldType type) {
    // An absent key reads as undefined. A key that is present with another type, JSON null
    // included, is FieldWrongType.
    const FileProblemKind kind =
        value.isUndefined() ? FileProblemKind::FieldMissing : FileProblemKind::FieldWrongType;
    Fail(kind, [&](FileProblem& p) {
        p.key = key;
        p.expected = type;
    });
}

FileProblem ProblemPlace(FileSection section) {
    FileProblem place;
    place.section = section;
    return place;
}

FileProblem ParamProblemPlace(int index, int32_t address) {
    FileProblem place = ProblemPlace(FileSection::Param);
    place.paramIndex = index;
    place.address = address;
    return place;
}

}  // namespace tarvo
