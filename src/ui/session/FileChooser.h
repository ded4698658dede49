#pragma once
// The window's file dialogs by the kind of file they are for: each offers
// the files of its kind and starts in the folder a file of that kind was
// last saved to or opened from, which the settings file keeps
// ("LastFolder.Csv=/home/tech/runs").
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace tarvo {

class IFileDialogs;
class PropertyStore;

enum class FileKind {
    Config,   // a module's configuration (.tarvo.json): saved, compared, restored
    Report,   // a commissioning report (.pdf)
    Csv,      // a table: a recording, an export of the record, the differences, a trend
    Capture,  // a capture of the traffic (.pcapng)
    TextLog,  // the saved communication log (.txt)
    Image,    // a picture of the trend (.png)
};

class FileChooser {
  public:
    explicit FileChooser(IFileDialogs* dialogs);

    // Where to save a file of `kind`, proposing `name` in the kind's folder;
    // a name typed without the kind's suffix gets it. Empty when cancelled.
    QString SaveFileName(QWidget* parent, FileKind kind, const QString& name);
    // Existing files of `kind` to open; empty when cancelled.
    QStringList OpenFileNames(QWidget* parent, FileKind kind);
    // The folder a dialog of `kind` starts in: the last one used for it, the
    // home folder before any was (or when it is gone, a stick pulled out).
    QString Folder(FileKind kind) const;

    // The folders' keys in the settings file, written once a folder was
    // used; a stored folder that is no absolute path is refused (the
    // settings warning) and written back blank.
    void RegisterSettings(PropertyStore& store);

  private:
    void Remember(FileKind kind, const QString& path);

    IFileDialogs* dialogs_;
    std::array<QString, 6> folders_;
    std::array<bool, 6> inFile_{};  // the settings file has the kind's key
};

// Over the real dialogs, for a window handed none; its folders are not kept.
FileChooser& DefaultFileChooser();

}  // namespace tarvo
