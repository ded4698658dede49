/*
 * Converts parameter values to the text a cell shows and parses typed text back. Both directions
 * choose by the kind of the address in the connected index: enumerations use option texts, reals
 * use fixed decimals, and every other kind uses whole numbers. Parsing uses locale-independent
 * std::from_chars and writes the value only on success. An option is accepted in the language in
 * force, in either catalogue language, or without its padding dashes when that is unambiguous.
 */
#include "CellValue.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "ValueConversion.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"
#include "paramdb/TextCopy.h"

namespace tarvo {
namespace {

// A row's decimals above 7 are shown with 6 instead.
constexpr uint8_t kMaxFixedDecimals = 7;
constexpr int kDefaultDecimals = 6;

bool IsEnumKind(uint32_t kind) {
    return kind == kKindEnum || kind == kKindEnum2;
}

struct RowRef {
    uint8_t group = 0;
    uint8_t row = 0;
};

// Group 0 is the placeholder, so a found address never lies in it.
bool FindRow(int32_t address, RowRef* ref) {
    ref->group = ParamFindAddress(address, &ref->row);
    return ref->group != 0;
}

// How many options can be read for the row: its maximum + 1, but never past
// the end of the option table when the row's stretch lies in it.
int OptionCount(const ParamDescriptor* descriptor) {
    if (descriptor == nullptr || descriptor->options == nullptr || descriptor->maximum < 0)
        return 0;
    // A maximum of 300 gives 256.
    int64_t count = std::min<int64_t>(int64_t{descriptor->maximum} + 1, 256);  // 8-bit numbers
    // The pointers are compared as integers because a relational comparison of pointers into
    // different arrays is unspecified. Options outside the table are capped only by the 256 limit.
    const auto first = reinterpret_cast<uintptr_t>(descriptor->options);
    const auto begin = reinterpret_cast<uintptr_t>(&kOptionTable[0]);
    const auto end = reinterpret_cast<uintptr_t>(&kOptionTable[0] + kOptionCount);
    if (first >= begin && first < end) {
        count = std::min<int64_t>(count, (end - first) / sizeof(OptionText));
    }
    return static_cast<int>(count);
}

int OptionCount(const RowRef& ref) {
    return OptionCount(ParamRowDescriptor(ref.group, ref.row));
}

// As the index's option texts: only an option inside the option table has one.
std::string OptionTextOf(const ParamDescriptor& descriptor, int option) {
    const OptionText* first = descriptor.options;
    const std::less<const OptionText*> before;
    // std::less gives a total order even for pointers outside kOptionTable. The text is translated
    // into the language in force.
    if (first == nullptr || before(first, kOptionTable) ||
        !before(first, kOptionTable + kOptionCount) ||
        option >= (kOptionTable + kOptionCount) - first)
        return {};
    char buffer[kTextSize + 1] = {};
    CopyCatalogueText(CatalogueText(first[option].text), buffer, kTextSize);
    return buffer;
}

std::string OptionTextAt(const RowRef& ref, int option) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(ref.group, ref.row);
    return descriptor ? OptionTextOf(*descriptor, option) : std::string();
}

std::string NonFiniteText(float value) {
    if (std::isnan(value)) return "nan";
    // Any value that is not NaN counts as an infinity by its sign.
    return value < 0 ? "-inf" : "inf";
}

std::string WholeText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return std::to_string(TruncateToInt32(value));
}

std::string FixedText(float value, int decimals) {
    char buffer[80];
    // std::to_chars ignores the locale: 1.5f with 2 decimals gives "1.50".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, double{value},
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return NonFiniteText(value);
    return std::string(buffer, end);
}

std::string EnumText(const ParamDescriptor& descriptor, float value) {
    const int32_t option = TruncateToInt32(value);
    // A non-finite value, or one whose whole part names no option, shows as a number followed by
    // NoOptionSuffix.
    if (std::isfinite(value) && option >= 0 && option < OptionCount(&descriptor)) {
        return OptionTextOf(descriptor, option);
    }
    return WholeText(value) + NoOptionSuffix();
}

std::string_view Trim(std::string_view text) {
    // Treats a space and the control characters tab through carriage return as blanks.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A finite number written in full, independent of the process locale.
bool ParseNumber(std::string_view text, double* number) {
    // std::from_chars rejects a leading '+', so a single plus is dropped. It is kept before '-',
    // so "+-5" still fails, and "+" alone fails too.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *number);
    // The whole text must be consumed; an overflowing "1e999" fails through its error code.
    return error == std::errc() && stop == end && std::isfinite(*number);
}

bool ParseWhole(std::string_view text, float* value) {
    double number = 0.0;
    // "3.0" gives 3 and "3.5" fails. The range check comes before the cast so the conversion to
    // int32_t stays defined.
    if (!ParseNumber(text, &number) || std::trunc(number) != number) return false;
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *value = static_cast<float>(static_cast<int32_t>(number));
    return true;
}

bool ParseReal(std::string_view text, float* value) {
    double number = 0.0;
    if (!ParseNumber(text, &number)) return false;
    // A value beyond the float range is rejected rather than turned into infinity.
    if (std::fabs(number) > std::numeric_limits<float>::max()) return false;
    *value = static_cast<float>(number);
    return true;
}

// The option's text in either language: a text typed or shown before the
// language changed still means its option.
bool OptionAnswersTo(const RowRef& ref, int option, std::string_view text) {
    // The text as shown in the language in force is checked first, then the stored text and its
    // English counterpart.
    if (Trim(OptionTextAt(ref, option)) == text) return true;
    const ParamDescriptor* descriptor = ParamRowDescriptor(ref.group, ref.row);
    if (descriptor == nullptr || descriptor->options == nullptr) return false;
    const char* chinese = descriptor->options[option].text;
    const char* english = EnglishCatalogueText(chinese);
    return Trim(std::string_view(chinese, strnlen(chinese, kTextSize))) == text ||
           (english != nullptr && Trim(english) == text);
}

std::string_view WithoutDashes(std::string_view text) {
    while (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return text;
}

bool ParseOption(const RowRef& ref, std::string_view text, float* value) {
    const int count = OptionCount(ref);
    // The first option in order whose text matches wins.
    for (int option = 0; option < count; ++option) {
        if (OptionAnswersTo(ref, option, text)) {
            *value = static_cast<float>(option);
            return true;
        }
    }
    // The leading dashes only pad a text to the module's four-character
    // display ("---K", "-OFF"): "K" names that option too, when no other
    // option of the row reads the same without them.
    const std::string_view bare = WithoutDashes(text);
    int found = -1;
    // With options "---K" and "-OFF", "K" gives option 0. Text made only of dashes is never
    // matched this way. If two options read the same without dashes, the match fails.
    for (int option = 0; option < count && !bare.empty(); ++option) {
        if (WithoutDashes(Trim(OptionTextAt(ref, option))) != bare) continue;
        if (found >= 0) return false;
        found = option;
    }
    if (found < 0) return false;
    *value = static_cast<float>(found);
    return true;
}

}  // namespace

std::string NoOptionSuffix() {
    return QCoreApplication::translate("CellValue", " (无此选项)").toStdString();
}

bool ParamAddressIsEnumeration(int32_t address) {
    return IsEnumKind(ParamAddressKind(address));
}

std::string RowCellText(const ParamDescriptor& row, uint8_t decimals, float value) {
    // The kind lives in bits 8 to 11 of the row's attributes.
    const uint32_t kind = row.attributes & 0xF00;
    if (IsEnumKind(kind)) return EnumText(row, value);
    if (kind == kKindReal)
        return FixedText(value, decimals <= kMaxFixedDecimals ? decimals : kDefaultDecimals);
    return WholeText(value);
}

std::string ParamCellText(int32_t address, float value) {
    RowRef ref;
    const ParamDescriptor* row =
        FindRow(address, &ref) ? ParamRowDescriptor(ref.group, ref.row) : nullptr;
    // An address not in the index shows as a whole number.
    if (row == nullptr) return WholeText(value);
    return RowCellText(*row, ParamRowDecimals(ref.group, ref.row), value);
}

std::vector<std::string> ParamOptionTexts(int32_t address) {
    std::vector<std::string> texts;
    RowRef ref;
    // Empty for an address that is not an enumeration or not in the index.
    if (!IsEnumKind(ParamAddressKind(address)) || !FindRow(address, &ref)) return texts;
    const int count = OptionCount(ref);
    for (int option = 0; option < count; ++option) texts.push_back(OptionTextAt(ref, option));
    return texts;
}

int32_t ParseCellValue(int32_t address, const std::string& text, float* value) {
    RowRef ref;
    // The value is untouched on every failure, because each parser writes only once it has
    // succeeded.
    if (value == nullptr || !FindRow(address, &ref)) return kCellValueInvalid;
    const std::string_view trimmed = Trim(text);
    // The kind comes from ParamAddressKind, while option texts come from the row found above.
    const uint32_t kind = ParamAddressKind(address);
    bool parsed = false;
    if (IsEnumKind(kind)) {
        parsed = ParseOption(ref, trimmed, value);
    } else if (kind == kKindReal) {
        parsed = ParseReal(trimmed, value);
    } else {
        // Every other kind is shown as a whole number, so it is read back as one.
        parsed = ParseWhole(trimmed, value);
    }
    return parsed ? kCellValueOk : kCellValueInvalid;
}

}  // namespace tarvo
