/*
 * Brings up the simulator, opens the master on its pty, connects to slave 1 and sets the access
 * code. It then marks the request record, so Since() returns only what later operations sent.
 * WrittenAddresses turns such a record into the parameter addresses written.
 */
#include "ModuleSession.h"

#include "module/OperationContext.h"
#include "paramdb/ParamDb.h"

namespace tarvo::test {

bool ModuleSession::Start(const std::vector<std::string>& arguments, std::string* error) {
    if (!sim.Start(arguments, error)) return false;
    sim.ExportConfigHome();
    if (master.OpenPort(SimulatorProcess::kPortNumber, 19200, 0, 8, 0, 0) != 1) {
        *error = "open: " + master.LastPortError();
        return false;
    }
    master.SetTimeout(300);
    // With no retries, a request the module leaves unanswered is not sent a second time.
    master.SetRetryCount(0);
    NullOperationContext context;
    if (ConnectModule(master, &window, 1, context, &info) != kConnectOk) {
        *error = "connect failed";
        return false;
    }
    accessCode = AccessCode(0, 3);
    ParamSetAccessCode(accessCode);
    Mark();
    return true;
}

std::vector<RecordedRequest> ModuleSession::Since() const {
    std::vector<RecordedRequest> record = sim.ReadRecord();
    // std::min keeps the erase in range when the record holds fewer requests than mark_.
    record.erase(record.begin(), record.begin() + std::min(mark_, record.size()));
    return record;
}

std::vector<int> WrittenAddresses(const std::vector<RecordedRequest>& record) {
    std::vector<int> addresses;
    for (const RecordedRequest& r : record)
        if (r.fn == 102 && r.start != 0) addresses.push_back(r.start / 2);
    return addresses;
}

}  // namespace tarvo::test
