/*
 * Checks and expands the file-name patterns whose words are {address}, {identity} and {date}.
 * CheckNamePattern reports the first unclosed brace or unknown word. ExpandNamePattern builds one
 * module's name, making the identity text file-safe. FindNameClash spots two modules given the
 * same name.
 */
#include "NamePattern.h"

#include <QDate>
#include <algorithm>
#include <string_view>

namespace tarvo {
namespace {

// The only words a pattern may name; the check refuses any other, and the expansion drops it.
constexpr const char* kWords[] = {"address", "identity", "date"};

// A name piece from a module's identity: no path separator, no character
// Windows refuses in a name, no control character, no space.
std::string FileSafe(const std::string& text) {
    std::string safe;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Example: the identity "A5/#3 x" becomes "A5_#3_x".
        const bool bad = u < 0x20 || u == 0x7f ||
                         std::string_view("/\\:*?\"<>| ").find(c) != std::string_view::npos;
        safe += bad ? '_' : c;
    }
    return safe;
}

}  // namespace

bool IsNamePattern(const std::string& text) {
    return text.find('{') != std::string::npos;
}

NamePatternCheck CheckNamePattern(const std::string& pattern) {
    NamePatternCheck check;
    // Each search restarts just after the previous "{", so "{a{date}" yields the word "a{date" and
    // is refused as unknown.
    for (size_t at = pattern.find('{'); at != std::string::npos; at = pattern.find('{', at + 1)) {
        const size_t end = pattern.find('}', at);
        if (end == std::string::npos) {
            check.problem = NamePatternProblem::Unclosed;
            return check;
        }
        // "{}" gives an empty word, which is unknown.
        const std::string word = pattern.substr(at + 1, end - at - 1);
        if (std::find(std::begin(kWords), std::end(kWords), word) == std::end(kWords)) {
            check.problem = NamePatternProblem::UnknownWord;
            check.word = word;
            return check;
        }
    }
    return check;
}

bool PatternHolds(const std::string& pattern, const std::string& word) {
    return pattern.find('{' + word + '}') != std::string::npos;
}

bool PatternMayClash(const std::string& pattern) {
    return !PatternHolds(pattern, "address");
}

std::string PatternDate() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

std::string ExpandNamePattern(const std::string& pattern, const ModuleInfo& info,
                              const std::string& date) {
    std::string name;
    for (size_t at = 0; at < pattern.size();) {
        const size_t open = pattern.find('{', at);
        const size_t close = open == std::string::npos ? open : pattern.find('}', open);
        // With no "{" left, or a "{" without its "}", the rest of the pattern is copied as it
        // stands.
        if (close == std::string::npos) {
            name += pattern.substr(at);
            break;
        }
        name += pattern.substr(at, open - at);
        const std::string word = pattern.substr(open + 1, close - open - 1);
        // A word outside the three expands to nothing.
        if (word == "address")
            name += std::to_string(info.slave);
        else if (word == "identity")
            name += FileSafe(IdentityText(info));
        else if (word == "date")
            name += date;
        at = close + 1;
    }
    return name;
}

bool FindNameClash(const std::vector<std::string>& names, size_t* first, size_t* second) {
    // Every pair is compared; the first found is the smallest i, then the smallest j.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j]) {
                *first = i;
                *second = j;
                return true;
            }
    return false;
}

}  // namespace tarvo
