/*
 * Quotes one CSV field only when needed, doubling each quote: a"b becomes "a""b".
 */
#include "CsvText.h"

namespace tarvo {

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace tarvo
