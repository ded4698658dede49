/*
 * Turns stored texts into values for PropertyStore setters. IntSetting and BoolSetting wrap an
 * apply callback in a parser, and a text that does not parse makes the setting fail without
 * calling apply.
 */
#include "SettingValues.h"

#include <QString>
#include <charconv>

namespace tarvo {
namespace {

bool ParseInt(const std::string& text, long long* value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, *value);
    // from_chars accepts no leading space or '+' and reports a value out of range as an error. The
    // end check rejects trailing text, so "12 " and "12a" fail, and an empty text fails as well.
    return ec == std::errc() && ptr == last && first != last;
}

bool ParseBool(const std::string& text, bool* value) {
    // Trims and lowercases the text, so " TRUE " reads as true, while "yes" fails.
    QString t = QString::fromStdString(text).trimmed().toLower();
    if (t == "true" || t == "1") return *value = true, true;
    if (t == "false" || t == "0") return *value = false, true;
    return false;
}

}  // namespace

PropertyStore::Setter IntSetting(std::function<bool(long long)> apply) {
    return [apply = std::move(apply)](const std::string& text) {
        long long v = 0;
        if (!ParseInt(text, &v)) return false;
        // Any range check is left to apply, whose answer becomes the setter's.
        return apply(v);
    };
}

PropertyStore::Setter BoolSetting(std::function<void(bool)> apply) {
    return [apply = std::move(apply)](const std::string& text) {
        bool v = false;
        if (!ParseBool(text, &v)) return false;
        apply(v);
        return true;
    };
}

std::string BoolSettingText(bool value) {
    return value ? "True" : "False";
}

}  // namespace tarvo
