/*
 * Resolves a command-line word to one row of the catalogue the parameter database has active. A
 * word starting with a digit is a register as the pages show it: even, with half of it being the
 * catalogue address. Any other word is an optional page before "/" and a row name; both are
 * matched against their Chinese and English names over every page group. FindParamInAnyCatalogue
 * rebuilds the index for the older and then the newer catalogue and runs FindParam with each,
 * keeping the most telling failure. ParamValueOf parses a value for a row and checks it against
 * the row's range.
 */
#include "ParamLookup.h"

#include <QStringList>
#include <cstring>
#include <vector>

#include "CliTexts.h"
#include "module/CellValue.h"
#include "module/ConfigValueRange.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"
#include "texts/RestoreTexts.h"

namespace tarvo::cli {
namespace {

// Versions that select the older and the newer catalogue.
constexpr int32_t kOlderFirmware = kNewCatalogueVersion - 1;
// Passing either version to ParamBuildIndex selects the catalogue it belongs to.
constexpr int32_t kNewerFirmware = kNewCatalogueVersion;

QString FieldText(const char* field) {
    // Catalogue fields need not end in a NUL, so the length is capped at kTextSize before the text
    // is decoded and trimmed.
    return QString::fromUtf8(field, qsizetype(strnlen(field, kTextSize))).trimmed();
}

// The row's name in the language in force.
QString RowName(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    // A row without a descriptor gets an empty name.
    return descriptor ? FieldText(CatalogueText(descriptor->name)) : QString();
}

// A catalogue text in Chinese and in English (the Chinese again when the
// English table has nothing for it).
QStringList BothLanguages(const char* chinese) {
    const char* english = EnglishCatalogueText(chinese);
    // The English slot falls back to the Chinese text, so the list always has two entries.
    return {FieldText(chinese), FieldText(english != nullptr ? english : chinese)};
}

QStringList RowNames(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    // No descriptor gives an empty list.
    return descriptor ? BothLanguages(descriptor->name) : QStringList();
}

QStringList GroupNames(uint8_t group) {
    // The extra zeroed byte keeps the name terminated even when it fills kTextSize.
    char name[kTextSize + 1] = {};
    ParamGroupSourceName(group, name, kTextSize);
    return BothLanguages(name);
}

// A row answers to its full name, the part before "--" and the short code
// after it.
bool RowAnswersTo(const QString& name, const QString& word) {
    if (name == word) return true;
    // The split is at the last "--", e.g. "输入信号类型--IT" answers to the whole name, to "输入信号类型" and
    // to "IT".
    const qsizetype dashes = name.lastIndexOf(QStringLiteral("--"));
    if (dashes < 0) return false;
    return name.left(dashes).trimmed() == word || name.mid(dashes + 2).trimmed() == word;
}

ParamRef RefAt(uint8_t group, uint8_t row) {
    return ParamRef{group, row, ParamRowAddress(group, row), GroupName(group), RowName(group, row)};
}

FindResult FindByRegister(const QString& text, ParamRef* ref, QString* error) {
    bool ok = false;
    const int registerNumber = text.toInt(&ok);
    uint8_t row = 0;
    const uint8_t group =
        ok && registerNumber % 2 == 0 ? ParamFindAddress(registerNumber / 2, &row) : 0;
    if (group == 0) {
        *error = CliText("ParamLookup", "地址%1处没有参数（地址为偶数，与页面显示的参数地址相同）")
                     .arg(text);
        return FindResult::Missing;
    }
    *ref = RefAt(group, row);
    return FindResult::Found;
}

}  // namespace

std::vector<uint8_t> CataloguePageGroups() {
    std::vector<uint8_t> groups;
    // Starts at 1 because group 0 never has a page; parent groups are skipped for the same reason.
    for (uint8_t g = 1; g < ParamGroupCount(); ++g) {
        if (ParamGroupKind(g) != kGroupParent) groups.push_back(g);
    }
    return groups;
}

QString GroupName(uint8_t group) {
    char name[kTextSize] = {};
    ParamGroupName(group, name, sizeof name);
    return QString::fromUtf8(name);
}

FindResult FindParam(const QString& text, ParamRef* ref, QString* error) {
    const QString word = text.trimmed();
    // A leading digit alone picks the register path, so a row name that begins with a digit cannot
    // be found by name.
    if (!word.isEmpty() && word.front().isDigit()) return FindByRegister(word, ref, error);
    const qsizetype slash = word.indexOf('/');
    // Without a slash the page is empty and every page group is searched for the whole word.
    const QString page = slash >= 0 ? word.left(slash).trimmed() : QString();
    const QString rowWord = slash >= 0 ? word.mid(slash + 1).trimmed() : word;
    std::vector<ParamRef> found;
    for (uint8_t group : CataloguePageGroups()) {
        // A page and a row answer to their names in either language, so that
        // a script runs the same whatever the language.
        if (slash >= 0 && !GroupNames(group).contains(page)) continue;
        for (uint8_t row = 0; row < ParamGroupRowCount(group); ++row) {
            const QStringList names = RowNames(group, row);
            if (RowAnswersTo(names[0], rowWord) || RowAnswersTo(names[1], rowWord))
                found.push_back(RefAt(group, row));
        }
    }
    // A single match across all pages is the only success; several matches ask for PAGE/ROW.
    if (found.size() == 1) {
        *ref = found.front();
        return FindResult::Found;
    }
    if (found.empty()) {
        *error = CliText("ParamLookup", "此仪表的参数表中没有参数“%1”").arg(word);
        return FindResult::Missing;
    }
    QStringList labels;
    // At most four candidates are listed, with ", ..." after them when there are more, e.g. six
    // matches show the first four.
    for (const ParamRef& candidate : found) labels << ParamLabel(candidate);
    *error = CliText("ParamLookup", "“%1”指%2个参数（%3）；请用 PAGE/ROW 指明")
                 .arg(word)
                 .arg(found.size())
                 .arg(labels.mid(0, 4).join(QStringLiteral(", ")) +
                      (labels.size() > 4 ? QStringLiteral(", ...") : QString()));
    return FindResult::Ambiguous;
}

FindResult FindParamInAnyCatalogue(const QString& text, QString* error, const QString* value) {
    // What to tell when no catalogue takes it: an ambiguity says most, a
    // value the row refuses more than a name one catalogue lacks.
    FindResult result = FindResult::Missing;
    // Ranks: 0 for a missing name, 1 for a value the row refuses, 2 for an ambiguity. Starting at
    // -1 means the first catalogue's reason is always kept.
    int told = -1;
    for (int32_t firmware : {kOlderFirmware, kNewerFirmware}) {
        // The rebuild changes the active catalogue for later lookups; after a full loop the newer
        // catalogue is the one left in force.
        ParamBuildIndex(firmware);
        ParamRef ref;
        QString reason;
        const FindResult found = FindParam(text, &ref, &reason);
        int rank = found == FindResult::Ambiguous ? 2 : 0;
        float parsed = 0.0f;
        if (found == FindResult::Found) {
            // Succeeds at the first catalogue where the word names one row and, when a value is
            // given, that row takes the value.
            if (value == nullptr || ParamValueOf(ref, *value, &parsed, &reason)) return found;
            rank = 1;
        }
        // Only a strictly higher rank replaces the kept reason, so on a tie the older catalogue's
        // reason stands.
        if (rank > told) {
            told = rank;
            *error = reason;
            // A refused value still reports Missing; only a best-ranked ambiguity reports
            // Ambiguous.
            result = found == FindResult::Ambiguous ? found : FindResult::Missing;
        }
    }
    return result;
}

bool ParamValueOf(const ParamRef& ref, const QString& text, float* value, QString* error) {
    // A value the row cannot parse fails before any range check.
    if (ParseCellValue(ref.address, text.toStdString(), value) != kCellValueOk) {
        *error = CliText("ParamLookup", "%1：“%2”不是此参数的值").arg(ParamLabel(ref), text);
        return false;
    }
    const RangeProblem range = ParamValueOutsideRange(ref.address, *value);
    // Any result other than Within is refused, with the range problem's own wording in the
    // message.
    if (range.kind == RangeKind::Within) return true;
    *error = CliText("ParamLookup", "%1：%2，未发送")
                 .arg(ParamLabel(ref), QString::fromStdString(RangeProblemText(range)));
    return false;
}

QString ParamLabel(const ParamRef& ref) {
    // Joins page and row with "/", the same form FindParam accepts back.
    return ref.page + '/' + ref.name;
}

}  // namespace tarvo::cli
