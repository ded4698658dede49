#pragma once
// Finding the parameter a command-line word names in the active catalogue:
// its address as the pages show it (the first register, 2 x the catalogue
// address), "PAGE/ROW", or a row name or short code alone when only one page
// has it.

#include <QString>
#include <cstdint>
#include <vector>

namespace tarvo::cli {

struct ParamRef {
    uint8_t group = 0;
    uint8_t row = 0;
    int32_t address = 0;  // catalogue address; the pages show 2 x address
    QString page;         // the group's name
    QString name;         // the row's full name, e.g. "输入信号类型--IT"
};

enum class FindResult { Found, Missing, Ambiguous };

// Found with `ref` filled when `text` names exactly one row; otherwise the
// reason in `error` (no such parameter, or which pages share the name).
FindResult FindParam(const QString& text, ParamRef* ref, QString* error);

// Whether some catalogue has a parameter `text` names (checked before the
// port is opened, when the module's catalogue is not known yet): Found when
// one catalogue has exactly one such row, Ambiguous when every catalogue has
// several, with the reason in `error`. Rebuilds the parameter index, which
// connecting builds again.
// With `value`, the row must also take it (ParseCellValue) in that catalogue.
FindResult FindParamInAnyCatalogue(const QString& text, QString* error,
                                   const QString* value = nullptr);

// Whether `text` is a value of the row `ref` names (ParseCellValue) within
// its range (ParamValueOutsideRange): the value to write, or false with the
// reason in `error`. Judged before anything is sent.
bool ParamValueOf(const ParamRef& ref, const QString& text, float* value, QString* error);

// Every group of the active catalogue that a page can show (group 0 and
// parent groups never get one), whatever the access level.
std::vector<uint8_t> CataloguePageGroups();
// A group's name, e.g. "输入1".
QString GroupName(uint8_t group);

// "输入1/输入信号类型--IT".
QString ParamLabel(const ParamRef& ref);

}  // namespace tarvo::cli
