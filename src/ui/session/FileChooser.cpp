/*
 * Opens the window's file dialogs by kind of file: each kind has its own filter, default suffix
 * and remembered folder. SaveFileName and OpenFileNames start in Folder(kind) and call Remember on
 * the chosen path, which keeps its folder only if the settings file could store it unchanged.
 * RegisterSettings links each folder to a "LastFolder.<key>" setting through pointers into this
 * object's arrays, so the chooser has to outlive the store's use of them.
 */
#include "FileChooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "toolkit/IFileDialogs.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/QtFileDialogs.h"

namespace tarvo {
namespace {

struct KindInfo {
    const char* key;     // in the settings file, after "LastFolder."
    const char* filter;  // translated when shown
    const char* suffix;  // given to a name typed without one
};

// Indexed by FileKind's value, so the order here has to stay the enum's order.
constexpr KindInfo kKinds[] = {
    {"Config", QT_TRANSLATE_NOOP("FileChooser", "参数文件 (*.tarvo.json)"), "tarvo.json"},
    {"Report", QT_TRANSLATE_NOOP("FileChooser", "PDF文件 (*.pdf)"), "pdf"},
    {"Csv", QT_TRANSLATE_NOOP("FileChooser", "CSV文件 (*.csv)"), "csv"},
    {"Capture", QT_TRANSLATE_NOOP("FileChooser", "抓包文件 (*.pcapng)"), "pcapng"},
    {"TextLog", QT_TRANSLATE_NOOP("FileChooser", "文本文件 (*.txt)"), "txt"},
    {"Image", QT_TRANSLATE_NOOP("FileChooser", "PNG图片 (*.png)"), "png"},
};

const KindInfo& Info(FileKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

QString Filter(FileKind kind) {
    // The filter is only marked for translation in the table and translated here on every call, so
    // a change of language applies to the next dialog.
    return QCoreApplication::translate("FileChooser", Info(kind).filter);
}

// A folder the settings file can keep as it is: a value there loses its
// leading and trailing blanks and ends at the line's end.
bool Keepable(const QString& folder) {
    // "/home/tech/runs " is refused because trimming changes it; so is a relative path or one with
    // a line break or NUL.
    return QDir::isAbsolutePath(folder) && folder == folder.trimmed() &&
           !folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r')) &&
           !folder.contains(QChar(0));
}

}  // namespace

FileChooser::FileChooser(IFileDialogs* dialogs) : dialogs_(dialogs) {}

QString FileChooser::Folder(FileKind kind) const {
    const QString& folder = folders_[static_cast<size_t>(kind)];
    // Checked at every call, so a folder deleted since it was chosen falls back to home.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString FileChooser::SaveFileName(QWidget* parent, FileKind kind, const QString& name) {
    const QString path =
        dialogs_->SaveFileNameAs(parent, QDir(Folder(kind)).filePath(name), Filter(kind),
                                 QString::fromLatin1(Info(kind).suffix));
    // A cancelled dialog leaves the folder as it was.
    if (!path.isEmpty()) Remember(kind, path);
    return path;
}

QStringList FileChooser::OpenFileNames(QWidget* parent, FileKind kind) {
    const QStringList paths = dialogs_->OpenFileNames(parent, Filter(kind), Folder(kind));
    // When several files are picked, the folder of the first one is kept.
    if (!paths.isEmpty()) Remember(kind, paths.first());
    return paths;
}

void FileChooser::Remember(FileKind kind, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // A folder the settings file can't hold is ignored and the earlier one stays.
    if (Keepable(folder)) folders_[static_cast<size_t>(kind)] = folder;
}

void FileChooser::RegisterSettings(PropertyStore& store) {
    for (size_t i = 0; i < folders_.size(); ++i) {
        QString* folder = &folders_[i];
        bool* inFile = &inFile_[i];
        // The getter leaves a key unwritten until its folder has been used or the file already had
        // the key; after that it is always written, even blank.
        store.AddOptional(
            std::string("LastFolder.") + kKinds[i].key,
            [folder, inFile]() -> std::optional<std::string> {
                // A refused value is overwritten (blank) so that it warns once.
                if (folder->isEmpty() && !*inFile) return std::nullopt;
                return folder->toStdString();
            },
            [folder, inFile](const std::string& text) {
                *inFile = true;
                const QString stored = QString::fromStdString(text);
                // A blank value is accepted and clears the folder; a refused one leaves the folder
                // as it was.
                if (!stored.isEmpty() && !Keepable(stored)) return false;
                *folder = stored;
                return true;
            });
    }
}

FileChooser& DefaultFileChooser() {
    // Made on first call and kept for the program's life; nothing registers its folders with a
    // store.
    static FileChooser chooser(&DefaultFileDialogs());
    return chooser;
}

}  // namespace tarvo
