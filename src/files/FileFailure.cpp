/*
 * Records why a file step failed, either from a Qt file device's error or from an errno value,
 * marking a full device in `deviceFull` and keeping the system's text in `reason`. Both helpers
 * always return false, so a caller can write `return NoteFileFailure(...)` in one line, and a null
 * `failure` records nothing.
 */
#include "FileFailure.h"

#include <QFileDevice>
#include <QString>
#include <cerrno>
#include <cstring>

namespace tarvo {

bool NoteFileFailure(FileFailure* failure, FileStep step, const QFileDevice& file) {
    if (failure) {
        failure->step = step;
        failure->deviceFull = file.error() == QFileDevice::ResourceError;
        failure->reason = file.errorString().toStdString();
    }
    return false;
}

bool NoteSystemFailure(FileFailure* failure, FileStep step, int error) {
    if (failure) {
        failure->step = step;
        failure->deviceFull = error == ENOSPC;
        failure->reason = QString::fromLocal8Bit(std::strerror(error)).toStdString();
    }
    return false;
}

}  // namespace tarvo
