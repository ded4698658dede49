/*
 * Turns a failed open, a mistyped endpoint, a lost gateway connection and a failed transaction's
 * result into the tool's wording. A serial port's open failure is passed to PortOpenFailureText. A
 * gateway's failure is sorted by searching the port layer's reason for the C library's own
 * messages (strerror, gai_strerror), so the wording depends on the reason carrying those texts
 * word for word. The tests run in a fixed order, the first match wins, and a generic can't-connect
 * sentence comes last.
 */
#include "LinkTexts.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "PortOpenText.h"
#include "Sentence.h"
#include "modbus/MasterTexts.h"
#include "modbus/Modbus.h"
#include "net/GatewayGreeting.h"

namespace tarvo {
namespace {

// A substring search, because the reason may carry other words around the system message.
bool Says(const std::string& reason, const char* text) {
    return reason.find(text) != std::string::npos;
}

bool SaysErrno(const std::string& reason, std::initializer_list<int> errors) {
    for (int e : errors)
        if (Says(reason, std::strerror(e))) return true;
    return false;
}

// Resolver failures are matched by the message gai_strerror gives for each code, because only text
// reaches here.
bool SaysUnknownHost(const std::string& reason) {
    for (int e : {EAI_NONAME, EAI_AGAIN, EAI_FAIL, EAI_NODATA, EAI_ADDRFAMILY, EAI_SERVICE})
        if (Says(reason, gai_strerror(e))) return true;
    return false;
}

}  // namespace

std::string LinkOpenFailureText(const BusLine& line, const std::string& systemReason) {
    if (!IsNetworkLink(line)) return PortOpenFailureText(systemReason);
    const std::string where = HostPortText(line.host, line.tcpPort);
    // A cancelled open is not reported: the empty text is the header's promise for a cancel.
    if (SaysErrno(systemReason, {ECANCELED})) return {};
    // Asked before the refused check, so a gateway that accepted and then closed is worded apart.
    // `said` receives what it said; empty picks the one-client-at-a-time sentence.
    if (std::string said; IsClosedAtOnce(systemReason, &said)) {
        if (said.empty())
            return Filled(Sentence("LinkTexts",
                                   "网关 %1 接受连接后立即关闭了连接：它可能正在为另一个客户端服务"
                                   "（一次只接受一个客户端的网关），请先断开另一个程序的连接。"),
                          {where});
        return Filled(Sentence("LinkTexts", "网关 %1 接受连接后立即关闭了连接，网关说：“%2”"),
                      {where, said});
    }
    if (SaysErrno(systemReason, {ECONNREFUSED}))
        return Filled(Sentence("LinkTexts",
                               "网关 %1 拒绝连接：该地址上没有服务在此端口等待连接，"
                               "请检查端口号和网关的设置。"),
                      {where});
    if (SaysUnknownHost(systemReason))
        return Filled(
            Sentence("LinkTexts", "找不到主机（%1）：请检查网关的主机名或地址是否输入正确。"),
            {where});
    if (SaysErrno(systemReason, {ENETUNREACH, EHOSTUNREACH, EADDRNOTAVAIL, ENETDOWN}))
        return Filled(
            Sentence("LinkTexts",
                     "无法到达网关 %1：网络不可达，请检查网线、本机的网络设置和网关地址。"),
            {where});
    if (SaysErrno(systemReason, {ETIMEDOUT}))
        return Filled(
            Sentence("LinkTexts",
                     "连接网关 %1 超时：网关没有应答，请检查网关是否上电、地址是否正确。"),
            {where});
    return Filled(Sentence("LinkTexts", "无法连接网关 %1。"), {where});
}

std::string EndpointProblemText(EndpointProblem problem) {
    switch (problem) {
        case EndpointProblem::EmptyHost:
            return Sentence("LinkTexts", "请输入网关的主机名或IP地址！");
        case EndpointProblem::HostWithSpace:
            return Sentence("LinkTexts", "网关的主机名或IP地址中不能有空格！");
        case EndpointProblem::HostTooLong:
            return Sentence("LinkTexts", "网关的主机名太长！");
        case EndpointProblem::BadPort:
            return Sentence("LinkTexts", "TCP端口必须是1至65535之间的整数！");
        case EndpointProblem::NoPort:
            return Sentence("LinkTexts", "缺少TCP端口：请写成 主机:端口，例如 192.168.1.10:4001");
        case EndpointProblem::Ipv6WithoutBrackets:
            return Sentence("LinkTexts", "IPv6地址要写在方括号中，后接端口，例如 [::1]:4001");
        case EndpointProblem::None:
            break;
    }
    return {};
}

std::string LinkLostText(const BusLine& line) {
    return Filled(Sentence("LinkTexts", "与网关 %1 的连接已断开"),
                  {HostPortText(line.host, line.tcpPort)});
}

// Builds a throwaway BusLine from the name only to learn whether the link is a network one. On a
// gateway, a closed port reads as a lost connection naming its host and port.
std::string LineResultText(int32_t result, const std::string& linkName) {
    if (result == kResultPortClosed) {
        BusLine line;
        SetLinkName(linkName, &line);
        if (IsNetworkLink(line)) return LinkLostText(line);
        return Sentence("LinkTexts", "串口已关闭");
    }
    if (result == kResultGatewayNoPath)
        return Sentence("LinkTexts",
                        "网关无法转发请求：网关没有通往该仪表的路径（网关异常码0x0A）");
    if (result == kResultGatewayNoAnswer)
        return Sentence("LinkTexts",
                        "网关后的仪表无应答：网关已转发请求，但仪表没有应答（网关异常码0x0B）");
    // Any other result is the master's own wording.
    return ResultText(result);
}

}  // namespace tarvo
