#pragma once
// A module's line on the Modbus master: the master every front builds, the
// device a port name stands for, and opening a line on the master.

#include <cstdint>
#include <memory>
#include <string>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "serial/SerialPort.h"

namespace tarvo {

// Room for the longest RTU frame (256 bytes) either way, and the lines the
// master's log keeps.
constexpr uint16_t kMasterFrameCapacity = 256;
constexpr uint32_t kMasterLogLineLimit = 5000;
// Entries the module's master keeps in its transaction record: some hours
// of polling at 100 ms.
constexpr size_t kModuleRecordCapacity = 100000;

// The master on `port` (not owned); `panel` and `log` may be null.
std::unique_ptr<TModbusMaster> MakeModuleMaster(ISerialPort* port, IStatusPanel* panel,
                                                ILogSink* log);

// The device a port name opens: "COMn" through the tool's port numbering
// (its links included; empty when n names no device), anything else as it is.
std::string LineDevice(const std::string& port);
// The device `line` opens: its port's, or a network link's device string
// (which LinkPort connects).
std::string LineDevice(const BusLine& line);

// The port layer's settings for `format` on `device`.
SerialSettings LineSerialSettings(const LineFormat& format, const std::string& device);

// Opens (or reopens) the port named `port` at `format`. 1, or negative with
// the reason in master.LastPortError(). An opened port goes into the
// master's record with its rate and a USB converter's latency timer.
int32_t OpenLinePort(TModbusMaster& master, const std::string& port, const LineFormat& format,
                     uint16_t delayBeforeSendMs);

// Puts the master on `line`: opens its port (a network link's connection is
// made within the line's time-out), then sets the retries and the bus-idle
// wait, and lets the line settle. 1, or negative with the reason in
// master.LastPortError() (the master's timing untouched).
int32_t OpenBusLine(TModbusMaster& master, const BusLine& line);

// Where a master's port stands: open or closed, and the line it was last
// opened at. Work that moves the port over other lines (a scan) takes it
// before and puts it back after, so that its caller finds the port as it was.
struct PortPlace {
    bool open = false;
    SerialSettings settings;
    uint16_t delayBeforeSendMs = 0;
};
PortPlace PortPlaceOf(const TModbusMaster& master);
// Puts the port back at `place`: reopened at its line (noted in the record,
// the line let settle) or closed. Empty, or the system's reason it could
// not be reopened.
std::string RestorePortPlace(TModbusMaster& master, const PortPlace& place);

}  // namespace tarvo
