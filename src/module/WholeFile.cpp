#include "WholeFile.h"

#include <QFileDevice>
#include <QSaveFile>

namespace tarvo {
namespace {

std::string Reason(const QFileDevice& file) {
    if (file.error() == QFileDevice::ResourceError) return "磁盘空间不足或设备不可用";
    return file.errorString().toStdString();
}

}  // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::string* error,
                    bool inPlaceFallback) {
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlaceFallback);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = "无法创建文件：" + Reason(file);
        return false;
    }
    // Qt buffers the writes: a full disk may show only at flush(), and some Qt
    // versions let commit() succeed after a failed flush, so both are checked
    // before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error) *error = "写入文件失败：" + Reason(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = "保存文件失败：" + Reason(file);
        return false;
    }
    return true;
}

}  // namespace tarvo
