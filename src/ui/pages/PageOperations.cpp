/*
 * Wraps the page fill, the row write and the decimals read each as one session operation. The
 * master, the caller, the slave and the access code are taken when the operation is asked for. The
 * work lambda runs on the worker, and the last lambda hands the result back. Results cross between
 * the two through shared_ptr cells that both lambdas hold.
 */
#include "PageOperations.h"

#include <QCoreApplication>
#include <QString>

#include "modbus/ModbusMaster.h"
#include "module/ChannelDecimals.h"
#include "module/ConfigRestore.h"
#include "module/OperationAccess.h"
#include "paramdb/ParamDb.h"
#include "session/LineSession.h"

namespace tarvo {

bool RunPageFill(LineSession& session, uint8_t group, std::shared_ptr<IPageFillSink> sink,
                 std::function<void(int32_t result, int32_t lineResult)> finished) {
    // Starts as kFillCancelled so that, if the work lambda never runs, finished reports a cancel.
    // It is shared because the work and finish lambdas hold separate copies.
    auto result = std::make_shared<int32_t>(kFillCancelled);
    auto lineResult = std::make_shared<int32_t>(0);
    // Read now, so the fill uses the code in force when it was asked for, even if the code changes
    // before the worker runs it.
    const int32_t code = ParamAccessCode();
    TModbusMaster* master = session.Master.get();
    ICaller* caller = &session;
    const uint8_t slave = session.Module().slave;
    return session.RunOperation(
        [] { return QCoreApplication::translate("PageOperations", "正在读取参数..."); },
        [=](IOperationContext& context) {
            *result =
                FillPage(*master, caller, slave, group, code, context, *sink, lineResult.get());
        },
        [result, lineResult, finished = std::move(finished)] { finished(*result, *lineResult); });
}

bool RunRowWrite(LineSession& session, int32_t address, float value,
                 std::function<void(const WriteOutcome& outcome)> finished) {
    TModbusMaster* master = session.Master.get();
    ICaller* caller = &session;
    const uint8_t slave = session.Module().slave;
    const int32_t code = ParamAccessCode();
    auto outcome = std::make_shared<WriteOutcome>();
    outcome->result = kWriteCancelled;
    outcome->value = value;
    return session.RunOperation(
        [] { return QCoreApplication::translate("PageOperations", "正在写入参数..."); },
        [=](IOperationContext& context) {
            // The value is read back for comparison only when ParamCutsLink says this address does
            // not move the module off the line.
            OperationAccess access(*master, context);
            *outcome = WriteParamVerified(ModuleLink{access, caller, slave, code}, address, value,
                                          !ParamCutsLink(address));
        },
        [outcome, finished = std::move(finished)] { finished(*outcome); });
}

bool RunDecimalsRead(LineSession& session) {
    TModbusMaster* master = session.Master.get();
    ICaller* caller = &session;
    const uint8_t slave = session.Module().slave;
    const uint8_t channels = session.Module().channelCount;
    using Decimals = decltype(session.Module().decimals);
    // Seeded with the record's current decimals, so the buffer holds the old values wherever the
    // read does not fill it.
    auto decimals = std::make_shared<Decimals>(session.Module().decimals);
    auto result = std::make_shared<int32_t>(-1);
    return session.RunOperation(
        [] { return QCoreApplication::translate("PageOperations", "正在读取小数点位数..."); },
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            *result = ReadChannelDecimals(access, caller, slave, channels, decimals->data());
        },
        [&session, decimals, result] {
            // A negative result, including the -1 left when the work never ran, leaves the module
            // record unchanged.
            if (*result >= 0) session.Module().decimals = *decimals;
        });
}

}  // namespace tarvo
