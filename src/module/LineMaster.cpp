#include "LineMaster.h"

#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"
#include "serial/ConverterLatency.h"
#include "serial/PortNames.h"

namespace tarvo {
namespace {

// Before the first request on a port just opened: a converter may still put
// out a glitch from its power-up or the reconfiguration.
constexpr int32_t kSettleMs = 10;

}  // namespace

std::unique_ptr<TModbusMaster> MakeModuleMaster(ISerialPort* port, IStatusPanel* panel,
                                                ILogSink* log) {
    auto master =
        std::make_unique<TModbusMaster>(port, panel, kMasterFrameCapacity, kMasterFrameCapacity,
                                        kMasterLogLineLimit, log, nullptr, kModuleRecordCapacity);
    // The access code goes into no log, record or export; the status query
    // key, which every module of the family answers to, is no secret.
    master->SetSecretRegister(kKeyRegister, KeyValue(StatusQueryKey()));
    return master;
}

std::string LineDevice(const std::string& port) {
    int number = 0;
    return IsComPortName(port, &number) ? PortDevicePath(number) : port;
}

std::string LineDevice(const BusLine& line) {
    return IsNetworkLink(line) ? LinkName(line) : LineDevice(line.port);
}

SerialSettings LineSerialSettings(const LineFormat& format, const std::string& device) {
    SerialSettings settings;
    settings.device = device;
    settings.baudRate = format.baudRate;
    settings.byteSize = format.dataBits;
    settings.stopBitsCode = StopBitsPortCode(format.stopBits);
    settings.parityCode = ParityPortCode(format.parity);
    return settings;
}

namespace {

// Opens the port at `s` and notes the opening in the master's record.
int32_t OpenOnDevice(TModbusMaster& master, const SerialSettings& s, uint16_t delayBeforeSendMs) {
    const int32_t opened = master.OpenDevice(s.device, s.baudRate, delayBeforeSendMs, s.byteSize,
                                             s.stopBitsCode, s.parityCode);
    if (opened >= 0) {
        // Read after opening: the port has asked for low latency by then (a
        // gateway has no converter: nothing is found).
        const ConverterLatency latency = ReadConverterLatency(s.device);
        master.RecordLinkEvent(LinkEvent::PortOpened, static_cast<int32_t>(s.baudRate),
                               static_cast<int16_t>(latency.timerMs),
                               static_cast<int16_t>(latency.usbTty));
    }
    return opened;
}

}  // namespace

int32_t OpenLinePort(TModbusMaster& master, const std::string& port, const LineFormat& format,
                     uint16_t delayBeforeSendMs) {
    return OpenOnDevice(master, LineSerialSettings(format, LineDevice(port)), delayBeforeSendMs);
}

int32_t OpenBusLine(TModbusMaster& master, const BusLine& line) {
    const uint16_t timeout = uint16_t(master.Timeout());
    master.SetTimeout(line.timeoutMs);
    const int32_t opened = OpenOnDevice(master, LineSerialSettings(line.format, LineDevice(line)),
                                        line.delayBeforeSendMs);
    if (opened < 0) {
        master.SetTimeout(timeout);
        return opened;
    }
    master.SetRetryCount(line.retries);
    master.SetBusIdleWait(line.busIdleWait);
    master.DelayMs(kSettleMs);
    return opened;
}

PortPlace PortPlaceOf(const TModbusMaster& master) {
    return PortPlace{master.PortOpen(), master.OpenedSettings(), master.OpenedDelayMs()};
}

std::string RestorePortPlace(TModbusMaster& master, const PortPlace& place) {
    if (!place.open) {
        if (master.PortOpen()) {
            master.RecordLinkEvent(LinkEvent::PortClosed);
            master.ClosePort();
        }
        return {};
    }
    if (OpenOnDevice(master, place.settings, place.delayBeforeSendMs) < 0)
        return master.LastPortError();
    master.DelayMs(kSettleMs);
    return {};
}

}  // namespace tarvo
