#include "OutputTarget.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace tarvo {
namespace {

constexpr auto kReaderPoll = std::chrono::milliseconds(50);

bool Explain(FileFailure* failure, FileStep step, const char* what) {
    if (failure) {
        failure->step = step;
        failure->deviceFull = false;
        failure->reason = QCoreApplication::translate("OutputTarget", what).toStdString();
    }
    return false;
}

}  // namespace

TargetKind TargetKindOf(const QString& path, FileFailure* failure) {
    struct stat info = {};
    // A name that cannot be looked at is left to the writing, which says why.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return TargetKind::File;
    if (S_ISREG(info.st_mode)) return TargetKind::File;
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return TargetKind::Stream;
    if (S_ISDIR(info.st_mode))
        Explain(failure, FileStep::Refused,
                QT_TRANSLATE_NOOP("OutputTarget", "这是一个文件夹，不是文件"));
    else if (S_ISSOCK(info.st_mode))
        Explain(failure, FileStep::Refused,
                QT_TRANSLATE_NOOP("OutputTarget",
                                  "这是一个套接字：只能写入普通文件、命名管道（FIFO）或字符设备"));
    else
        Explain(failure, FileStep::Refused,
                QT_TRANSLATE_NOOP(
                    "OutputTarget",
                    "这是一个块设备或其他特殊文件：只能写入普通文件、命名管道（FIFO）或字符设备"));
    return TargetKind::Refused;
}

int OpenStream(const QString& path, const KeepWaiting& keepWaiting, FileFailure* failure) {
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a pipe without a reader answers ENXIO at once instead of
    // holding the open until one comes, and a terminal does not wait for its
    // carrier. Never created, never truncated: it is written as it is.
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    while ((fd = ::open(name.constData(), flags)) < 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != ENXIO) return NoteSystemFailure(failure, FileStep::Create, error), -1;
        if (!keepWaiting || !keepWaiting()) {
            Explain(failure, FileStep::Create,
                    QT_TRANSLATE_NOOP("OutputTarget", "没有程序在读取此命名管道"));
            return -1;
        }
        std::this_thread::sleep_for(kReaderPoll);
    }
    // Writes then wait for a slow reader rather than fail.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool WriteStream(int fd, const char* bytes, size_t size, FileFailure* failure) {
    // A pipe whose reader has gone raises SIGPIPE, which would end the
    // process (the window's too): it is held back while writing and the one
    // raised is taken, so that the write fails with EPIPE and is reported.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    int error = 0;
    while (size > 0 && error == 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        bytes += written;
        size -= size_t(written);
    }
    if (error == EPIPE) {
        const timespec now = {};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error == 0 || NoteSystemFailure(failure, FileStep::Write, error);
}

}  // namespace tarvo
