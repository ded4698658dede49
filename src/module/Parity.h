#pragma once
// Parity and every name it goes by: the serial port's code, the letter of
// "8E1" and of configuration files, the settings page's text and its place in
// that page's list, and the command line's word. One table, so no two parts
// of the tool can disagree on what "1" or "E" means. Constants only (no
// library to link), so the simulated module reads its --line letters the same
// way as the tool.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

enum class Parity : uint8_t { None, Odd, Even };

struct ParityNames {
    Parity parity;
    uint8_t portCode;  // SerialSettings::parityCode
    char letter;       // "8E1", a configuration file's "parity"
    const char* text;  // as the settings page lists it
    int listIndex;     // its place in that list
    const char* word;  // --parity and the command line's JSON
};

// In the order of the enum. The settings page lists even before odd.
inline constexpr std::array<ParityNames, 3> kParityNames = {{
    {Parity::None, 0, 'N', "无校验", 0, "none"},
    {Parity::Odd, 1, 'O', "奇校验", 2, "odd"},
    {Parity::Even, 2, 'E', "偶校验", 1, "even"},
}};

constexpr const ParityNames& NamesOf(Parity parity) {
    const auto index = static_cast<size_t>(parity);
    return kParityNames[index < kParityNames.size() ? index : 0];
}

constexpr uint8_t ParityPortCode(Parity parity) {
    return NamesOf(parity).portCode;
}
constexpr char ParityLetter(Parity parity) {
    return NamesOf(parity).letter;
}
constexpr const char* ParityText(Parity parity) {
    return NamesOf(parity).text;
}
constexpr int ParityListIndex(Parity parity) {
    return NamesOf(parity).listIndex;
}
constexpr const char* ParityWord(Parity parity) {
    return NamesOf(parity).word;
}

// The parities in the order of the settings page's list.
constexpr std::array<Parity, kParityNames.size()> ParityList() {
    std::array<Parity, kParityNames.size()> list{};
    for (const ParityNames& names : kParityNames) list[size_t(names.listIndex)] = names.parity;
    return list;
}

// Back from a name; false (and `*parity` untouched) for one that names none.
template <typename Key>
constexpr bool FindParity(Key ParityNames::*field, Key key, Parity* parity) {
    for (const ParityNames& names : kParityNames) {
        if (names.*field != key) continue;
        *parity = names.parity;
        return true;
    }
    return false;
}

constexpr bool ParityFromPortCode(uint8_t code, Parity* parity) {
    return FindParity(&ParityNames::portCode, code, parity);
}
// Upper case only, as files and "8E1" write it.
constexpr bool ParityFromLetter(char letter, Parity* parity) {
    return FindParity(&ParityNames::letter, letter, parity);
}
constexpr bool ParityFromListIndex(int index, Parity* parity) {
    return FindParity(&ParityNames::listIndex, index, parity);
}
constexpr bool ParityFromWord(std::string_view word, Parity* parity) {
    for (const ParityNames& names : kParityNames) {
        if (word != names.word) continue;
        *parity = names.parity;
        return true;
    }
    return false;
}

}  // namespace tarvo
