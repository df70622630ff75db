#pragma once
// How the logic reaches the user: message and input boxes, file dialogs,
// per-user settings and a progress window. The program installs Qt
// implementations, batch mode writes to standard error, tests script them.
#include <cstdint>
#include <optional>
#include <string>

// Message-box style word and answers.
namespace mb {
constexpr int OKOnly = 0, OKCancel = 1, YesNoCancel = 3, YesNo = 4;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512, SystemModal = 4096;
constexpr int OK = 1, Cancel = 2, Yes = 6, No = 7;
// The answer a box gives when nobody is there to answer: its default button.
int DefaultAnswer(int style);
}  // namespace mb

// The program's title, used for boxes without a title of their own.
inline constexpr const char* kProgramTitle = "Kelvo";

class IMessages {
public:
    virtual ~IMessages() = default;
    // Returns 1, 2, 6 or 7. An empty title means the program's title.
    virtual int MsgBox(const std::string& prompt, int style = 0,
                       const std::string& title = "") = 0;
    // std::nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt,
                                                const std::string& title = "",
                                                const std::string& defaultText = "") = 0;
    // Message box with a check box (frmMsgBoxReminder): remindAgain is the
    // check box's state going in and coming out.
    virtual int MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                               const std::string& remindCaption, bool& remindAgain) = 0;
    // Information notice with "Do not show this message again" (frmNagMsg).
    // Returns whether that box is checked when the notice closes.
    virtual bool NagMsg(const std::string& message) = 0;
};

// The shared file dialog's settings. Filters use the "Desc|*.ext|Desc|*.x"
// form; an empty result means the user cancelled.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string defaultExt;
    std::string fileName;    // proposed file name (may hold a folder)
    std::string initDir;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual std::string ShowOpen(const FileDialogRequest& req) = 0;
    virtual std::string ShowSave(const FileDialogRequest& req) = 0;
    virtual std::string BrowseForFolder(const std::string& title, const std::string& startDir) = 0;
};

// Per-user settings: application, section, key.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual std::string GetSetting(const std::string& app, const std::string& section,
                                   const std::string& key, const std::string& def = "") = 0;
    virtual void SaveSetting(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& value) = 0;
    virtual void DeleteSetting(const std::string& app, const std::string& section,
                               const std::string& key) = 0;
};

// The "Please wait..." window shown during long database work.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetMax(int max) = 0;
    virtual void Prompt(const std::string& text) = 0;
    virtual void Made(int16_t steps) = 0;
};

struct Host {
    IMessages* messages = nullptr;
    IFileDialogs* files = nullptr;
    ISettingsStore* settings = nullptr;
    IProgress* progress = nullptr;
    bool batch = false;   // no person at the screen: never wait for an answer
};

// A host made of these four services.
inline Host MakeHost(IMessages& messages, IFileDialogs& files, ISettingsStore& settings,
                     IProgress& progress, bool batch) {
    Host h;
    h.messages = &messages;
    h.files = &files;
    h.settings = &settings;
    h.progress = &progress;
    h.batch = batch;
    return h;
}

// The installed host. Before anything is installed it is the batch host
// (standard error, default answers, settings in memory).
Host& host();
void InstallHost(const Host& h);

// Shorthands for the logic.
inline int MsgBox(const std::string& prompt, int style = 0, const std::string& title = "") {
    return host().messages->MsgBox(prompt, style, title);
}
