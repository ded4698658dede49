#include "CliSession.h"

#include <QRegularExpression>

#include "ExitCodes.h"
#include "modbus/MasterTexts.h"
#include "module/ParamStatus.h"
#include "module/PortOpenText.h"
#include "paramdb/ParamDb.h"
#include "serial/PortNames.h"

namespace tarvo::cli {
namespace {

// As the window's master: room for the longest frame of either direction.
constexpr uint16_t kFrameCapacity = 256;
constexpr uint32_t kLogLineLimit = 5000;

}  // namespace

QString PortDevice(const QString& port) {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(port);
    if (!match.hasMatch()) return port;
    return QString::fromStdString(PortDevicePath(match.captured(1).toInt()));
}

bool AccessCodeKnown(int32_t code) {
    const int32_t kept = ParamAccessCode();
    ParamSetAccessCode(code);
    const bool known = ParamAccessLevel() > 0;
    ParamSetAccessCode(kept);
    return known;
}

CliSession::CliSession(const CliRequest& request) : request_(request) {
    master_ = std::make_unique<TModbusMaster>(&port_, nullptr, kFrameCapacity, kFrameCapacity,
                                              kLogLineLimit, request.verbose ? &log_ : nullptr);
}

CliSession::~CliSession() {
    port_.Close();
}

int CliSession::ResolvePort(QString* message) {
    device_ = PortDevice(request_.line.port);
    if (!device_.isEmpty()) return kExitDone;
    *message = QStringLiteral("此串口无法打开！%1 不存在").arg(request_.line.port);
    return kExitModule;
}

int CliSession::Open(QString* message) {
    const LineOptions& line = request_.line;
    if (const int resolved = ResolvePort(message); resolved != kExitDone) return resolved;
    if (master_->OpenDevice(device_.toStdString(), line.baud, 0, 8, line.stopCode,
                            line.parityCode) < 0) {
        *message = PortOpenMessage(master_->LastPortError());
        return kExitModule;
    }
    master_->SetTimeout(line.timeoutMs);
    master_->SetRetryCount(line.retries);
    return kExitDone;
}

int CliSession::Connect(IOperationContext& context, QString* message) {
    if (const int opened = Open(message); opened != kExitDone) return opened;
    const int32_t connected = ConnectModule(*master_, this, Slave(), context, &info_);
    switch (connected) {
        case kConnectOk:
            break;
        case kConnectCancelled:
            return kExitCancelled;
        case kConnectWrongModel:
            *message = QStringLiteral("仪表型号与本软件不匹配（识别文本“%1”）")
                           .arg(QString::fromStdString(IdentityText(info_)));
            return kExitModule;
        case kConnectBadChannelCount:
            *message = QStringLiteral("仪表报告的通道数量（%1）无效，本软件支持1至8个通道！")
                           .arg(info_.channelCount);
            return kExitModule;
        default:
            if (context.Cancelled()) return kExitCancelled;
            *message = QStringLiteral("读取仪表参数时发生错误：%1（%2，地址%3）")
                           .arg(LineError(), PortName())
                           .arg(Slave());
            return kExitModule;
    }
    if (request_.hasCode) ParamSetAccessCode(request_.code);
    return kExitDone;
}

int CliSession::QueryStatuses(const std::vector<int32_t>& addresses, QString* message) {
    for (int32_t address : addresses) {
        const int32_t queried = QueryAndStoreParamStatus(*master_, this, Slave(), address);
        if (queried == 1) continue;
        *message = queried == 0 ? QStringLiteral("仪表没有地址%1的参数").arg(2 * address)
                                : QStringLiteral("查询参数状态时发生错误：%1").arg(LineError());
        return kExitModule;
    }
    return kExitDone;
}

QString CliSession::PortOpenMessage(const std::string& systemReason) const {
    return QStringLiteral("%1（%2：%3）")
        .arg(QString::fromStdString(PortOpenFailureText(systemReason)), PortName(),
             QString::fromStdString(systemReason));
}

ModuleLine CliSession::ConfigLineNow() const {
    ModuleLine line;
    line.port = request_.line.port.toStdString();
    line.format.baudRate = request_.line.baud;
    ParityFromPortCode(request_.line.parityCode, &line.format.parity);
    line.format.stopBits = request_.line.stopCode == 0 ? 1 : 2;
    line.address = request_.line.address;
    return line;
}

QString CliSession::LineError() const {
    return QString::fromStdString(ResultText(master_->Result()));
}

}  // namespace tarvo::cli
