/*
 * Supplies the common base for the format tests: a fresh model from ModelTest, a scripted host for
 * messages and file dialogs, hooks that record what readers and commands ask of the windows and
 * the project, and a temporary folder for test files. The constructor resets the text-file state
 * before it installs the recording hooks, and the destructor removes them so no later test keeps a
 * pointer to a destroyed fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model_fixture.h"
#include "core/TextFileContext.h"
#include "support/test_support.h"

// Records what the readers and commands ask of the windows and the store.
class RecordingTextFileHooks : public ITextFileHooks {
public:
    int classWindows = 0;
    bool hasAttributes = false;
    int modifiedCalls = 0;
    int drawBoxes = 0;
    std::vector<int> disabledPanels;

    int ClassPropertiesWindowCount() override { return classWindows; }
    // Counts only the calls that mark the project modified; a call with false leaves the count as
    // it was.
    void SetProjectModified(bool modified) override { modifiedCalls += modified ? 1 : 0; }
    bool ProjectHasFileAttributes() override { return hasAttributes; }
    void DrawBoxes() override { ++drawBoxes; }
    void DisableStatusPanel(int panel) override { disabledPanels.push_back(panel); }
};

// A fresh model, a scripted host, recording hooks and a temporary folder.
class FormatsTest : public ModelTest {
protected:
    FormatsTest() {
        ResetTextFiles();
        SetTextFileHooks(&hooks);
    }
    ~FormatsTest() override { SetTextFileHooks(nullptr); }

    // Returns the full path so that a test can hand it straight to a reader or a dialog answer.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto p = dir / name;
        WriteFileBytes(p, bytes);
        return p.string();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    ScriptedMessages& msgs() { return host_.messages; }
    ScriptedFileDialogs& dialogs() { return host_.files; }

    RecordingTextFileHooks hooks;
    TempDir dir;
};
