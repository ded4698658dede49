#pragma once
// Shared pieces of the window tests: the application object, recording
// doubles of the message and save-file dialogs, a port that never opens and
// a scratch folder.
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "serial/SerialPort.h"
#include "ui/toolkit/IFileDialogs.h"
#include "ui/toolkit/IMessages.h"

namespace tarvo::test {

// Creates the QApplication once per test program (offscreen unless told).
void EnsureApplication();

struct Message {
    enum Kind { Error, Warning, Information } kind;
    QString text;
    friend bool operator==(const Message&, const Message&) = default;
};

class RecordingMessages : public IMessages {
  public:
    void Error(QWidget*, const QString& text) override { calls.push_back({Message::Error, text}); }
    void Warning(QWidget*, const QString& text) override {
        calls.push_back({Message::Warning, text});
    }
    void Information(QWidget*, const QString& text) override {
        calls.push_back({Message::Information, text});
    }
    std::vector<Message> calls;
};

class ScriptedFileDialogs : public IFileDialogs {
  public:
    QString SaveFileNameAs(QWidget*, const QString& proposedPath, const QString& filter,
                           const QString& defaultSuffix = {}) override {
        proposed.push_back(proposedPath);
        filters.push_back(filter);
        suffixes.push_back(defaultSuffix);
        return answer;
    }
    QStringList OpenFileNames(QWidget*, const QString& filter, const QString& folder) override {
        filters.push_back(filter);
        openFolders.push_back(folder);
        return openAnswer;
    }
    QString answer;                 // empty: the user cancels
    QStringList openAnswer;         // empty: the user cancels
    std::vector<QString> proposed;  // whole paths: the folder started in and the name
    std::vector<QString> filters;
    std::vector<QString> suffixes;
    std::vector<QString> openFolders;
};

// A port that is never open: nothing the windows do may reach a device.
class ClosedPort : public ISerialPort {
  public:
    bool Open(const SerialSettings&, std::string* error) override {
        if (error) *error = "closed test port";
        return false;
    }
    bool Close() override { return true; }
    bool Active() const override { return false; }
    void ClearDeviceBuffers() override {}
    void ClearDeviceInput() override {}
    int SendData(const uint8_t*, size_t) override { return -1; }
    int NotYetSend() override { return 0; }
    int ReadyForRead() override { return 0; }
    int Read(uint8_t*, size_t) override { return -1; }
    bool Dsr() override { return false; }
    bool WaitReadable(int) override { return false; }
    bool WaitSent(int) override { return true; }
};

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A tiny tmpfs of its own (64 KiB), so that a full disk is real and nobody
// else's. Mounting needs root; Mounted() says whether it worked.
class SmallDisk {
  public:
    SmallDisk();
    ~SmallDisk();
    bool Mounted() const { return mounted_; }
    std::string Path() const { return (dir_.Path() / "disk").string(); }
    // Takes every free byte.
    void Fill() const;

  private:
    ScratchFolder dir_;
    bool mounted_ = false;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace tarvo::test
