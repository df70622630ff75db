/*
 * Declares the host for runs with nobody at the screen. StderrMessages answers boxes through
 * methods defined elsewhere. NoFileDialogs returns an empty path for every request, which the
 * file-dialog contract reads as a cancel, and NullProgress ignores every call. BatchHost owns one
 * of each plus a MemorySettings, and host() bundles their addresses into a Host flagged as batch.
 */
#pragma once
// The host of an unattended run: every message goes to standard error and
// takes its default answer; no file dialog ever opens; settings live in
// memory for the run.
#include <map>
#include <ostream>

#include "platform/host.h"
#include "platform/memory_settings.h"

class StderrMessages : public IMessages {
public:
    explicit StderrMessages(std::ostream* out = nullptr) : out_(out) {}
    int MsgBox(const std::string& prompt, int style, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    int MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                       const std::string& remindCaption, bool& remindAgain) override;
    bool NagMsg(const std::string& message) override;

private:
    std::ostream& out();
    std::ostream* out_;
};

class NoFileDialogs : public IFileDialogs {
public:
    std::string ShowOpen(const FileDialogRequest&) override { return {}; }
    std::string ShowSave(const FileDialogRequest&) override { return {}; }
    std::string BrowseForFolder(const std::string&, const std::string&) override { return {}; }
};

class NullProgress : public IProgress {
public:
    void Show() override {}
    void Hide() override {}
    void SetMax(int) override {}
    void Prompt(const std::string&) override {}
    void Made(int16_t) override {}
};

class BatchHost {
public:
    // The returned Host holds the addresses of this object's members, so it is valid only while
    // this BatchHost lives; the final true sets Host::batch.
    Host host() {
        return MakeHost(messages, files, settings, progress, true);
    }
    StderrMessages messages;
    NoFileDialogs files;
    MemorySettings settings;
    NullProgress progress;
};
