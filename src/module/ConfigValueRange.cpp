#include "ConfigValueRange.h"

#include <charconv>
#include <cmath>

#include "CatalogueLookup.h"

namespace tarvo {
namespace {

bool IsEnumeration(const ParamDescriptor& row) {
    const uint32_t kind = row.attributes & 0xF00;
    return kind == kKindEnum || kind == kKindEnum2;
}

// Ten significant digits, as a file's values are named in its messages.
std::string NumberText(double number) {
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 10);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string ValueOutsideRange(const ConfigParam& param, const ParamDescriptor& row) {
    const float value = ConfigParamWireValue(param);
    const std::string text = NumberText(param.value);
    if (IsEnumeration(row)) {
        const int count = CatalogueOptionCount(row);
        if (value >= 0.0f && value < static_cast<float>(count) && std::trunc(value) == value)
            return {};
        return "选项编号" + text + "不存在（应为0到" + std::to_string(count - 1) + "）";
    }
    const double low = CatalogueRowMinimum(row);
    const double high = CatalogueRowMaximum(row);
    if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return {};
    return "值" + text + "超出范围（" + NumberText(low) + "到" + NumberText(high) + "）";
}

}  // namespace tarvo
