#include "PortOpenText.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "Sentence.h"

namespace tarvo {
namespace {

bool IsReasonOf(const std::string& reason, std::initializer_list<int> errors) {
    // The serial layer may put the device's name in front.
    for (int e : errors)
        if (reason.find(std::strerror(e)) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string PortOpenFailureText(const std::string& systemReason) {
    if (IsReasonOf(systemReason, {EACCES, EPERM})) {
        return Sentence("PortOpenText",
                        "此串口无法打开！当前用户没有使用该串口的权限。\n"
                        "请让管理员把当前用户加入有权使用串口的用户组（Debian 系统为 dialout 组，"
                        "例如执行 sudo usermod -aG dialout 用户名），然后注销并重新登录。");
    }
    if (IsReasonOf(systemReason, {ENOENT, ENODEV, ENXIO})) {
        return Sentence(
            "PortOpenText",
            "此串口无法打开！该串口设备不存在，请检查通讯转换器是否已插好，或选择其它串口。");
    }
    // A file or a device without serial settings (a path mistyped, a link
    // to something else): the terminal calls fail with ENOTTY.
    if (IsReasonOf(systemReason, {ENOTTY, EISDIR})) {
        return Sentence("PortOpenText",
                        "此串口无法打开！该设备不是串口（不能设置通讯参数），请选择串口设备。");
    }
    return Sentence("PortOpenText", "此串口无法打开！可能是已经在其它软件中打开。");
}

}  // namespace tarvo
