/*
 * Reads a module's configuration into a ConfigSnapshot in two bulk passes. The header fields come
 * from ModuleInfo and the line. The rows the access level admits are then listed in page and row
 * order. A first read fetches the status word of each distinct address; those words are stored
 * into the parameter index, and every group with a row lacking the valid bits is dropped. A second
 * read fetches the values of the remaining addresses, and MakeParam turns each row into a
 * ConfigParam. MakeParam reads the row flags that the status pass stored, so the status pass must
 * run first. Both reads share one RunReadMemory.
 */
#include "ConfigSnapshot.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>

#include "CellValue.h"
#include "OperationProgress.h"
#include "PageGroups.h"
#include "ParamStatus.h"
#include "ValueConversion.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"

#ifndef TARVO_TOOL_VERSION
// Used when the build supplies no version of its own.
#define TARVO_TOOL_VERSION "0"
#endif

namespace tarvo {
namespace {

// A bit in the row flags set by the status pass; it marks a row as hidden.
constexpr uint8_t kStatusHidden = 0x20;

struct RowRef {
    uint8_t group = 0;
    uint8_t row = 0;
    int32_t address = 0;
};

std::string GroupText(uint8_t group) {
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return name;
}

std::string RowText(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    if (!descriptor) return {};
    const char* name = CatalogueText(descriptor->name);
    // strnlen stops at kTextSize, so the copy never runs past the catalogue text's bound.
    return std::string(name, strnlen(name, kTextSize));
}

ParamKind KindOfAddress(int32_t address) {
    const uint32_t kind = ParamAddressKind(address);
    if (kind == kKindReal) return ParamKind::Real;
    // Both enumeration kinds map to Enumeration; any other kind is read as an integer.
    if (kind == kKindEnum || kind == kKindEnum2) return ParamKind::Enumeration;
    return ParamKind::Integer;
}

// Every row within the access level of the page groups, in page and row order.
std::vector<RowRef> RowsWithinLevel(uint8_t channelCount) {
    std::vector<RowRef> rows;
    for (uint8_t group : PageGroups(channelCount)) {
        const uint8_t count = ParamGroupRowCount(group);
        for (uint8_t row = 0; row < count; ++row) {
            // Rows above the level are left out here, so they are never read or saved.
            if (ParamRowLevel(group, row) > ParamAccessLevel()) continue;
            rows.push_back({group, row, ParamRowAddress(group, row)});
        }
    }
    return rows;
}

std::vector<int32_t> SortedAddresses(const std::vector<RowRef>& rows) {
    std::vector<int32_t> addresses;
    for (const RowRef& ref : rows) addresses.push_back(ref.address);
    std::sort(addresses.begin(), addresses.end());
    // Sorting and removing duplicates means an address that appears in more than one row is read
    // only once.
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::map<int32_t, float> ByAddress(const std::vector<int32_t>& addresses,
                                   const std::vector<float>& values) {
    std::map<int32_t, float> map;
    // values[i] belongs to addresses[i]; `values` must be at least as long as `addresses`.
    for (size_t i = 0; i < addresses.size(); ++i) map[addresses[i]] = values[i];
    return map;
}

// Stores each row's status byte as a page fill does, and drops the rows of
// every group whose status words say the module has no such page.
std::vector<RowRef> ApplyStatusWords(const std::vector<RowRef>& rows,
                                     const std::map<int32_t, float>& words) {
    std::vector<uint8_t> missingGroups;
    for (const RowRef& ref : rows) {
        // The status word arrives as a float and is truncated to its integer bits.
        const int32_t word = TruncateToInt32(words.at(ref.address));
        // Both valid bits must be set. For example, a word with only bit 20 set marks its whole
        // group as missing.
        if ((word & kStatusValidBits) != kStatusValidBits) {
            // One such row drops its whole group, including earlier rows whose status byte was
            // already stored.
            missingGroups.push_back(ref.group);
            continue;
        }
        ParamSetAddressStatus(ref.address, StatusByteOfWord(word));
    }
    std::vector<RowRef> kept;
    // This second pass is needed because a group's failing row may come after rows already
    // accepted in the first pass.
    for (const RowRef& ref : rows) {
        if (std::find(missingGroups.begin(), missingGroups.end(), ref.group) == missingGroups.end())
            kept.push_back(ref);
    }
    return kept;
}

bool MakeParam(const RowRef& ref, float value, ConfigParam* param, ReadFailure* failure) {
    param->group = GroupText(ref.group);
    param->name = RowText(ref.group, ref.row);
    param->address = ref.address;
    param->kind = KindOfAddress(ref.address);
    // A NaN or infinite value fails the whole snapshot and names the row in `failure`.
    if (!std::isfinite(value)) {
        if (failure)
            *failure = ReadFailure{ReadFailureKind::NotANumber, 0, param->name, ref.address, value};
        return false;
    }
    if (param->kind == ParamKind::Real) {
        // Passing through the shortest text makes the double hold the float's shown digits. For
        // example, float 0.1 becomes 0.1, not 0.100000001490116.
        param->value = std::stod(ShortestFloatText(value));
    } else {
        // Integer and enumeration values are truncated toward zero.
        param->value = TruncateToInt32(value);
    }
    param->text = ParamCellText(ref.address, value);
    param->readOnly = ParamRowReadOnly(ref.group, ref.row);
    // A row is hidden if either its catalogue attribute or the status byte just stored says so.
    param->hidden = (ParamRowAttributes(ref.group, ref.row) & kAttrHidden) != 0 ||
                    (ParamRowFlags(ref.group, ref.row) & kStatusHidden) != 0;
    param->decimals = ParamRowDecimals(ref.group, ref.row);
    return true;
}

}  // namespace

std::string ToolVersion() {
    return TARVO_TOOL_VERSION;
}

std::string NowIsoWithOffset() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    // The sign is handled on its own and the minutes are split into hours and minutes. For
    // example, an offset of 28800 s gives 480 minutes, written "+08:00"; -12600 s gives "-03:30".
    const int minutes = std::abs(offset) / 60;
    const QString text = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                         QStringLiteral("%1:%2")
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text.toStdString();
}

int32_t ReadConfigSnapshot(const ModuleLink& link, const ModuleInfo& module, const BusLine& line,
                           const SnapshotOptions& options, IOperationContext& context,
                           ConfigSnapshot* snapshot, ReadFailure* failure) {
    *snapshot = ConfigSnapshot{};
    snapshot->toolVersion = ToolVersion();
    snapshot->savedAt = NowIsoWithOffset();
    snapshot->line = line;
    snapshot->address = module.slave;
    snapshot->identity = IdentityText(module);
    snapshot->firmware = module.firmware;
    snapshot->channelCount = module.channelCount;
    snapshot->catalogue = CatalogueName(module.firmware);
    snapshot->accessLevel = ParamAccessLevel();

    std::vector<RowRef> rows = RowsWithinLevel(module.channelCount);
    if (rows.empty()) {
        if (failure) failure->kind = ReadFailureKind::NothingToRead;
        return kConfigNothingToRead;
    }

    // Without a caller's memory, a local one spans just this call and is shared by both reads.
    RunReadMemory sessionless;
    RunReadMemory* memory = options.memory ? options.memory : &sessionless;
    std::vector<int32_t> addresses = SortedAddresses(rows);
    std::vector<float> read;
    context.Report(OperationProgress(ProgressStep::ReadingStatus, 1, 3));
    int32_t result = ReadAddresses(link, addresses, ReadWhat::Status, options.mode, memory, context,
                                   &read, failure);
    if (result != kConfigOk) return result;
    // Values are read only for addresses of the pages the module has, so the address list is
    // rebuilt from the kept rows.
    rows = ApplyStatusWords(rows, ByAddress(addresses, read));

    addresses = SortedAddresses(rows);
    context.Report(OperationProgress(ProgressStep::ReadingValues, 2, 3));
    result = ReadAddresses(link, addresses, ReadWhat::Values, options.mode, memory, context, &read,
                           failure);
    if (result != kConfigOk) return result;
    const std::map<int32_t, float> values = ByAddress(addresses, read);

    for (const RowRef& ref : rows) {
        ConfigParam param;
        // The first non-finite value ends the read; the parameters added before it remain, but the
        // snapshot is incomplete.
        if (!MakeParam(ref, values.at(ref.address), &param, failure)) return kConfigReadFailed;
        snapshot->params.push_back(std::move(param));
    }
    context.Report(OperationProgress(ProgressStep::ReadDone, 3, 3));
    return kConfigOk;
}

}  // namespace tarvo
