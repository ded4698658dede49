/*
 * Gives the snapshot lookup by address, the catalogue and model derived from firmware and
 * identity, the name mapping for parameter kinds, and float conversions for the wire and for text.
 */
#include "ConfigTypes.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "paramdb/ParamDb.h"

namespace tarvo {

const ConfigParam* ConfigSnapshot::Find(int32_t address) const {
    // This is a linear scan that returns the first parameter with a matching address.
    for (const ConfigParam& param : params)
        if (param.address == address) return &param;
    return nullptr;
}

std::string CatalogueName(int32_t firmware) {
    return firmware >= kNewCatalogueVersion ? "newer" : "older";
}

std::string ModelOfIdentity(const std::string& identity) {
    // The version is the number after the last "-" (see ParseFirmwareVersion).
    const size_t dash = identity.rfind('-');
    // An identity without a dash is taken whole as the model.
    return dash == std::string::npos ? identity : identity.substr(0, dash);
}

const char* ParamKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::Real:
            return "real";
        case ParamKind::Enumeration:
            return "enumeration";
        case ParamKind::Integer:
            break;
    }
    return "integer";
}

bool ParamKindFromName(const std::string& name, ParamKind* kind) {
    for (ParamKind k : {ParamKind::Integer, ParamKind::Real, ParamKind::Enumeration}) {
        if (name == ParamKindName(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

float ConfigParamWireValue(const ConfigParam& param) {
    // Narrowing the double to float gives the value that is written and that planning compares.
    return static_cast<float>(param.value);
}

std::string ShortestFloatText(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    char buffer[64];
    // std::to_chars without a precision gives the shortest text that reads back as the same float.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A conversion error yields an empty string.
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace tarvo
