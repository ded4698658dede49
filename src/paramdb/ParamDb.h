#pragma once
// The parameter database: a plain module of functions over the catalogue
// index in view (ParamIndex.h: a module's catalogue, address index, status
// bytes and access code). Failures come back as neutral results and a
// last-error value, never as exceptions.

#include <cstdint>

#include "ParamIndex.h"
#include "ParamTypes.h"

namespace tarvo {

// Result codes.
constexpr int32_t kParamNullDest = -3;
constexpr int32_t kParamNoMemory = -5;
constexpr int32_t kParamNotFound = -140;
constexpr int32_t kParamDuplicate = -903;
constexpr int32_t kParamTooManyRuns = -904;
constexpr int32_t kParamBadSubGroup = -905;

constexpr int32_t kNewCatalogueVersion = 135;
constexpr int32_t kMaxParamAddress = 8446;

// The compiled-in data.
extern const OptionTable kOptionTable;
const ParamGroup* OlderCatalogue(uint8_t* groupCount);
const ParamGroup* NewerCatalogue(uint8_t* groupCount);
// The catalogue a firmware version selects (older below 135).
const ParamGroup* CatalogueForVersion(int32_t version, uint8_t* groupCount);

// Access codes (deployment data, set at build time).
int32_t AccessCode(int table, int index);  // table 0 or 1, index 0..3; -1 outside
int32_t StatusQueryKey();                  // code 3 of the second table

// Builds the index in view anew for `firmwareVersion`'s catalogue; its
// access code stays.
int32_t ParamBuildIndex(int32_t firmwareVersion);
// Builds the index over any catalogue (fixtures in tests).
int32_t ParamBuildIndexFrom(const ParamGroup* groups, uint8_t groupCount);

void ParamSetAccessCode(int32_t code);
int32_t ParamAccessCode();
uint8_t ParamAccessLevel();
uint8_t ParamGroupCount();
uint8_t ParamGroupKind(uint8_t group);
// Names and option texts come in the catalogue language in force
// (CatalogueLanguage.h); the source name is the Chinese whatever the
// language, for what is decided by a name.
int32_t ParamGroupName(uint8_t group, char* dest, uint8_t capacity);
int32_t ParamGroupSourceName(uint8_t group, char* dest, uint8_t capacity);
uint8_t ParamGroupRowCount(uint8_t group);
bool ParamGroupAtLevel(uint8_t group);
bool ParamGroupAccessible(uint8_t group);
uint8_t ParamGroupMinLevel(uint8_t group);
int32_t ParamRowAddress(uint8_t group, uint8_t row);
uint32_t ParamRowAttributes(uint8_t group, uint8_t row);
int32_t ParamRowMaximum(uint8_t group, uint8_t row);
const ParamDescriptor* ParamRowDescriptor(uint8_t group, uint8_t row);
int32_t ParamRowOptionText(uint8_t group, uint8_t row, uint8_t option, char* dest,
                           uint8_t capacity);
uint8_t ParamRowLevel(uint8_t group, uint8_t row);
bool ParamRowEnabled(uint8_t group, uint8_t row);
uint8_t ParamRowFlags(uint8_t group, uint8_t row);
uint8_t ParamRowDecimals(uint8_t group, uint8_t row);
void ParamSetRowStatus(uint8_t group, uint8_t row, uint8_t value);
uint8_t ParamFindAddress(int32_t address, uint8_t* row);
uint32_t ParamAddressKind(int32_t address);
void ParamSetAddressStatus(int32_t address, uint8_t value);
uint8_t ParamAddressDecimals(int32_t address);
int32_t ParamLastError();
// Index internals, read-only: slots of the run table (runs + 2) and the slot
// the last successful address search left in the cache.
uint8_t ParamRunSlotCount();
uint8_t ParamRunCacheSlot();
int32_t InputChannelAddress(int32_t address, uint8_t channel);
int32_t CaliChannelAddress(int32_t address, uint8_t channel);
int32_t CaliChannelOfAddress(int32_t address);

}  // namespace tarvo
