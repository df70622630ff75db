#pragma once
// The host of the interactive program: Qt message boxes and dialogs, the
// per-user settings in QSettings and the "Please wait..." window.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/host.h"
#include "platform/new_file_dialog.h"
#include "platform/ui/Progress.h"
#include "platform/ui/frmNagMsg.h"

class QtMessages : public IMessages {
public:
    ~QtMessages() override;
    int MsgBox(const std::string& prompt, int style, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    int MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                       const std::string& remindCaption, bool& remindAgain) override;
    bool NagMsg(const std::string& message) override;

    // The one notice window, made on first use and only hidden afterwards.
    frmNagMsg* nagWindow();

private:
    std::unique_ptr<frmNagMsg> nag_;
};

// "Desc|*.ext|All files (*.*)|*.*" as Qt's list of name filters; "*.*"
// means every file.
QStringList ConvertFilter(const std::string& filter);

class QFileDialog;
// Sets up our own (not the desktop's) dialog from a request; its name
// filters match extensions in any case.
void PrepareFileDialog(QFileDialog& dlg, const FileDialogRequest& req);
// The folder of the file last chosen in any file dialog of the program.
QString& LastFileDialogFolder();

class QtFileDialogs : public IFileDialogs, public INewFileDialog {
public:
    std::string ShowOpen(const FileDialogRequest& req) override;
    std::string ShowOpenOrNew(const FileDialogRequest& req) override;
    std::string ShowSave(const FileDialogRequest& req) override;
    std::string BrowseForFolder(const std::string& title, const std::string& startDir) override;
};

// GetSetting/SaveSetting under organisation "Kelvo" and the given
// application, one group per section. A test passes an ini file instead.
class QtSettingsStore : public ISettingsStore {
public:
    explicit QtSettingsStore(std::optional<QString> iniFile = std::nullopt)
        : iniFile_(std::move(iniFile)) {}
    std::string GetSetting(const std::string& app, const std::string& section,
                           const std::string& key, const std::string& def) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    void DeleteSetting(const std::string& app, const std::string& section,
                       const std::string& key) override;

private:
    QString keyOf(const std::string& app, const std::string& section,
                  const std::string& key) const;
    std::optional<QString> iniFile_;
};

class QtProgress : public IProgress {
public:
    ~QtProgress() override;
    void Show() override;
    void Hide() override;
    void SetMax(int max) override;
    void Prompt(const std::string& text) override;
    void Made(int16_t steps) override;
    Progress* window() const { return window_; }

private:
    Progress* ensure();
    QPointer<Progress> window_;
};

class QtHost {
public:
    Host host() {
        return MakeHost(messages, files, settings, progress, false);
    }
    QtMessages messages;
    QtFileDialogs files;
    QtSettingsStore settings;
    QtProgress progress;
};
