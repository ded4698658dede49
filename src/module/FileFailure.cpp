/*
 * Fills an optional FileFailure from a QFileDevice's error and always returns false, so a failing
 * step can return the call directly.
 */
#include "FileFailure.h"

#include <QFileDevice>

namespace tarvo {

bool NoteFileFailure(FileFailure* failure, FileStep step, const QFileDevice& file) {
    if (failure) {
        failure->step = step;
        failure->deviceFull = file.error() == QFileDevice::ResourceError;
        failure->reason = file.errorString().toStdString();
    }
    return false;
}

}  // namespace tarvo
