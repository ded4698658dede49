/*
 * Writes one byte array through an OutputFile in open, write, commit order; Commit reports any
 * failed Write.
 */
#include "WholeFile.h"

#include "OutputFile.h"

namespace tarvo {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileFailure* failure,
                    bool inPlaceFallback) {
    OutputFile file;
    if (!file.Open(path, failure, OutputOptions{inPlaceFallback, {}})) return false;
    file.Write(bytes);
    return file.Commit(failure);
}

}  // namespace tarvo
