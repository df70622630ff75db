/*
 * Gives tests a host whose answers they queue beforehand and whose output they read afterwards.
 * Each message call appends a ShownMessage to shown and then takes the front of its queue, so the
 * record and the answers stay in call order. File dialogs record every request the same way.
 * ScriptedHost installs these services in its constructor and reinstates the host it found in its
 * destructor, so nested instances unwind in reverse order.
 */
#pragma once
// A host for tests: answers come from queues, everything shown is recorded
// so a test can check the exact wording.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/memory_settings.h"

struct ShownMessage {
    std::string prompt;
    int style = 0;
    std::string title;
};

class ScriptedMessages : public IMessages {
public:
    // Answers for MsgBox/MsgBoxReminder; when empty the default button answers.
    std::deque<int> answers;
    // Answers for InputBox; std::nullopt means Cancel. When empty: Cancel.
    std::deque<std::optional<std::string>> inputs;
    // Check-box states the user leaves (reminder and nag); when empty unchanged/false.
    std::deque<bool> checks;
    std::vector<ShownMessage> shown;

    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        shown.push_back({prompt, style, title});
        if (answers.empty()) return mb::DefaultAnswer(style);
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string&) override {
        // Style -1 marks an input box in the record, since input boxes take no style.
        shown.push_back({prompt, -1, title});
        if (inputs.empty()) return std::nullopt;
        auto a = inputs.front();
        inputs.pop_front();
        return a;
    }
    int MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                       const std::string&, bool& remindAgain) override {
        // Going through MsgBox records the box and uses up one queued answer, exactly as a plain
        // box would.
        int a = MsgBox(prompt, style, title);
        // The checks queue is shared with NagMsg, so a test queues check states in the order the
        // two kinds of box appear.
        if (!checks.empty()) {
            remindAgain = checks.front();
            checks.pop_front();
        }
        return a;
    }
    bool NagMsg(const std::string& message) override {
        // Recorded with the Information style and a fixed title; an empty checks queue means the
        // box was left unchecked.
        shown.push_back({message, mb::Information, "Kelvo Information"});
        if (checks.empty()) return false;
        bool c = checks.front();
        checks.pop_front();
        return c;
    }
    const std::string& lastPrompt() const {
        if (shown.empty()) throw std::logic_error("no message was shown");
        return shown.back().prompt;
    }
};

class ScriptedFileDialogs : public IFileDialogs {
public:
    std::deque<std::string> answers;   // "" = cancel; when empty: cancel
    std::vector<FileDialogRequest> requests;
    std::string ShowOpen(const FileDialogRequest& r) override { return next(r); }
    std::string ShowSave(const FileDialogRequest& r) override { return next(r); }
    std::string BrowseForFolder(const std::string& title, const std::string& start) override {
        // Folder browsing is recorded as a request holding only the title and, in initDir, the
        // start folder.
        FileDialogRequest r;
        r.title = title;
        r.initDir = start;
        return next(r);
    }

private:
    std::string next(const FileDialogRequest& r) {
        requests.push_back(r);
        if (answers.empty()) return {};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class RecordingProgress : public IProgress {
public:
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void SetMax(int m) override { max = m; }
    void Prompt(const std::string& t) override { prompts.push_back(t); }
    void Made(int16_t s) override { steps.push_back(s); }
    bool visible = false;
    // Stays 100 until SetMax is called.
    int max = 100;
    std::vector<std::string> prompts;
    std::vector<int16_t> steps;
};

// Installs itself for the lifetime of the object and puts back the previous host.
class ScriptedHost {
public:
    // previous_ is copied before anything is installed. The member services are already built when
    // the body runs, so the addresses MakeHost takes are valid.
    ScriptedHost() : previous_(host()) {
        InstallHost(MakeHost(messages, files, settings, progress, false));
    }
    ~ScriptedHost() { InstallHost(previous_); }
    // Copying is forbidden because the installed Host points at this object's own members.
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    ScriptedMessages messages;
    ScriptedFileDialogs files;
    MemorySettings settings;
    RecordingProgress progress;

private:
    Host previous_;
};
