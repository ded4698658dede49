#include "Console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace tarvo::cli {
namespace {

void PrintLine(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void PrintOut(const QString& line) {
    PrintLine(stdout, line.toUtf8());
}

void PrintErr(const QString& line) {
    PrintLine(stderr, line.toUtf8());
}

void PrintJson(const QJsonValue& value) {
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    PrintLine(stdout, document.toJson(QJsonDocument::Compact));
}

}  // namespace tarvo::cli
