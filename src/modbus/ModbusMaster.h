#pragma once
// TModbusMaster: the one Modbus RTU master. Public interface agreed with the
// windows, the polling thread and the simulator tests; private members are the
// implementation's own.

#include <cstdint>
#include <string>

#include "MasterSinks.h"
#include "Modbus.h"
#include "RegisterAccess.h"

namespace tarvo {

class TModbusMaster : public TMODBUS, public IRegisterAccess {
public:
    // port, panel and log are not owned; panel and log may be null.
    TModbusMaster(ISerialPort* port, IStatusPanel* panel, uint16_t rxCapacity,
                  uint16_t txCapacity, uint32_t logLineLimit, ILogSink* log,
                  IClock* clock = nullptr);
    ~TModbusMaster() override;

    void SetLogTarget(ILogSink* log);
    void SetAbort(bool flag);
    void SetRetryCount(uint8_t n);
    void SetBusIdleWait(bool flag);
    bool AcquireMaster();
    void ReleaseMaster();

    int32_t SendRequest() override;
    int32_t ReceiveReply() override;

    void LogRequest();
    void LogReply();
    void LogResult();
    void ShowStatus(Colour colour);

    // IRegisterAccess
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override;
};

}  // namespace tarvo
