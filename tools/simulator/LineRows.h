#pragma once
// A module on a line keeps its slave address, rate, parity and stop bits in
// its communication rows (通讯地址--ADD, 通讯波特率--BAVD, 校验位--OES,
// 停止位--STOP), as the real module does. The rows are found by their names
// in the catalogue, and the option texts there ("19.2Kbps", "EVEN") tell the
// rate and parity each option number stands for.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ParameterStore.h"
#include "serial/SerialPort.h"

namespace tarvo::sim {

// The rows' name endings.
constexpr char kAddressRowName[] = "--ADD";
constexpr char kBaudRowName[] = "--BAVD";
constexpr char kParityRowName[] = "--OES";
constexpr char kStopRowName[] = "--STOP";

// The slave address the rows hold; 0 when the catalogue has no address row.
int AddressOfRows(const ParameterStore& store);

// The line settings the rows hold. False when a row holds a value its
// options do not name (a module set so hears nothing).
bool LineOfRows(const ParameterStore& store, SerialSettings* line);

// The rows' values for `address` and `line`, as (parameter address, value).
// False with the reason in `error` when the catalogue names no option for
// the rate, parity or stop bits.
bool RowsFor(const ParameterStore& store, int address, const SerialSettings& line,
             std::vector<std::pair<int32_t, float>>* rows, std::string* error);

}  // namespace tarvo::sim
