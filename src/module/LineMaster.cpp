#include "LineMaster.h"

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
    return std::make_unique<TModbusMaster>(port, panel, kMasterFrameCapacity, kMasterFrameCapacity,
                                           kMasterLogLineLimit, log, nullptr,
                                           kModuleRecordCapacity);
}

std::string LineDevice(const std::string& port) {
    int number = 0;
    return IsComPortName(port, &number) ? PortDevicePath(number) : port;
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

int32_t OpenLinePort(TModbusMaster& master, const std::string& port, const LineFormat& format,
                     uint16_t delayBeforeSendMs) {
    const SerialSettings s = LineSerialSettings(format, LineDevice(port));
    const int32_t opened = master.OpenDevice(s.device, s.baudRate, delayBeforeSendMs, s.byteSize,
                                             s.stopBitsCode, s.parityCode);
    if (opened >= 0) {
        // Read after opening: the port has asked for low latency by then.
        const ConverterLatency latency = ReadConverterLatency(s.device);
        master.RecordLinkEvent(LinkEvent::PortOpened, static_cast<int32_t>(s.baudRate),
                               static_cast<int16_t>(latency.timerMs),
                               static_cast<int16_t>(latency.usbTty));
    }
    return opened;
}

int32_t OpenModuleLine(TModbusMaster& master, const ModuleLine& line) {
    const int32_t opened = OpenLinePort(master, line.port, line.format, line.delayBeforeSendMs);
    if (opened < 0) return opened;
    master.SetTimeout(line.timeoutMs);
    master.SetRetryCount(line.retries);
    master.SetBusIdleWait(line.busIdleWait);
    master.DelayMs(kSettleMs);
    return opened;
}

}  // namespace tarvo
