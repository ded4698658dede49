/*
 * Looks up sentences through Qt's translation catalogue, and fills %1..%9 placeholders in a single
 * left-to-right scan, so inserted arguments are never scanned again.
 */
#include "Sentence.h"

#include <QCoreApplication>
#include <vector>

namespace tarvo {

std::string Sentence(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

std::string Filled(const std::string& text, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // When next is below '1', n wraps to a huge value, but it is only used after the digit
        // range check.
        const size_t n = size_t(next - '1');
        // A placeholder with no matching argument, such as %3 given two arguments, is copied
        // unchanged, as is a '%' at the very end.
        if (text[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            out += values[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tarvo
