#include "WholeFile.h"

#include <QFileDevice>
#include <QSaveFile>

namespace tarvo {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileFailure* failure,
                    bool inPlaceFallback) {
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlaceFallback);
    if (!file.open(QIODevice::WriteOnly)) return NoteFileFailure(failure, FileStep::Create, file);
    // Qt buffers the writes: a full disk may show only at flush(), and some Qt
    // versions let commit() succeed after a failed flush, so both are checked
    // before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        NoteFileFailure(failure, FileStep::Write, file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return NoteFileFailure(failure, FileStep::Save, file);
    return true;
}

}  // namespace tarvo
