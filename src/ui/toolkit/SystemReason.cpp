#include "SystemReason.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace tarvo {
namespace {

struct Reason {
    int error;
    const char* text;  // the source text of its translation
};

// The reasons a technician meets saving files and opening ports.
constexpr Reason kReasons[] = {
    {EACCES, QT_TRANSLATE_NOOP("SystemReason", "没有权限")},
    {EPERM, QT_TRANSLATE_NOOP("SystemReason", "操作不允许")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemReason", "文件或文件夹不存在")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemReason", "路径中的某一部分不是文件夹")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemReason", "这是一个文件夹")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemReason", "文件已存在")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemReason", "磁盘空间不足")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemReason", "超出磁盘配额")},
    {EROFS, QT_TRANSLATE_NOOP("SystemReason", "只读文件系统")},
    {EIO, QT_TRANSLATE_NOOP("SystemReason", "输入/输出错误")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemReason", "文件名太长")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemReason", "打开的文件太多")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemReason", "设备或资源忙")},
    // Before ENODEV: "No such device or address" contains "No such device".
    {ENXIO, QT_TRANSLATE_NOOP("SystemReason", "设备不存在或已拔出")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemReason", "没有这个设备")},
    {ENOTTY, QT_TRANSLATE_NOOP("SystemReason", "不是串口设备")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemReason", "参数无效")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemReason", "资源暂时不可用")},
};

}  // namespace

QString SystemReasonText(const QString& reason) {
    QString out = reason;
    for (const Reason& r : kReasons) {
        // strerror is English under the tool's C locale for messages; the
        // comparison is against the running system's own wording.
        const QString english = QString::fromLocal8Bit(std::strerror(r.error));
        if (!english.isEmpty() && out.contains(english, Qt::CaseInsensitive))
            out.replace(english, QCoreApplication::translate("SystemReason", r.text),
                        Qt::CaseInsensitive);
    }
    return out;
}

}  // namespace tarvo
