#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace tarvo {
namespace {

struct Reason {
    int error;
    const char* chinese;
};

// The reasons a technician meets saving files and opening ports.
constexpr Reason kReasons[] = {
    {EACCES, "没有权限"},
    {EPERM, "操作不允许"},
    {ENOENT, "文件或文件夹不存在"},
    {ENOTDIR, "路径中的某一部分不是文件夹"},
    {EISDIR, "这是一个文件夹"},
    {EEXIST, "文件已存在"},
    {ENOSPC, "磁盘空间不足"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "只读文件系统"},
    {EIO, "输入/输出错误"},
    {ENAMETOOLONG, "文件名太长"},
    {EMFILE, "打开的文件太多"},
    {EBUSY, "设备或资源忙"},
    // Before ENODEV: "No such device or address" contains "No such device".
    {ENXIO, "设备不存在或已拔出"},
    {ENODEV, "没有这个设备"},
    {ENOTTY, "不是串口设备"},
    {EINVAL, "参数无效"},
    {EAGAIN, "资源暂时不可用"},
};

}  // namespace

QString ChineseSystemReason(const QString& reason) {
    QString out = reason;
    for (const Reason& r : kReasons) {
        // strerror is English under the tool's C locale for messages; the
        // comparison is against the running system's own wording.
        const QString english = QString::fromLocal8Bit(std::strerror(r.error));
        if (!english.isEmpty() && out.contains(english, Qt::CaseInsensitive))
            out.replace(english, QString::fromUtf8(r.chinese), Qt::CaseInsensitive);
    }
    return out;
}

}  // namespace tarvo
