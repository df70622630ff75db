/*
 * Checks the prompt helpers against a ScriptedHost, which records each message box and file dialog
 * request and replays queued answers and typed inputs. ShowError is checked for the wording of its
 * report. PromptSaveFile is checked for when it asks before overwriting, and for what it does on
 * cancel or an unwritable path. InputPositiveNumber is run against a table of entries, each with
 * the number kind it is checked under. Each test builds its own host, so its queues and records
 * belong to that test alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ErrorReport.h"
#include "core/Prompts.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

TEST(ShowError, ReportWording) {
    ScriptedHost h;
    ShowError(KelvoError(13, "x", "Type mismatch"), "frmPickLists", "cmdOK_Click");
    // An empty description still gives the header and the line break, with nothing after them.
    ShowError(KelvoError(-2147217865, "x", ""), "DBUpdates", "DBUpdate009");
    // A std::runtime_error has no number of its own, and the report shows it as error 51.
    ShowError(std::runtime_error("bad thing"), "MainForm", "MenuSave_Click");
    ASSERT_EQ(h.messages.shown.size(), 3u);
    EXPECT_EQ(h.messages.shown[0].prompt,
              "Error (13) occurred in frmPickLists.cmdOK_Click():\r\nType mismatch");
    EXPECT_EQ(h.messages.shown[0].style, mb::Exclamation);
    EXPECT_EQ(h.messages.shown[0].title, "");
    EXPECT_EQ(h.messages.shown[1].prompt,
              "Error (-2147217865) occurred in DBUpdates.DBUpdate009():\r\n");
    EXPECT_EQ(h.messages.shown[2].prompt,
              "Error (51) occurred in MainForm.MenuSave_Click():\r\nbad thing");
}

TEST(PromptSaveFile, AsksOnlyBeforeOverwritingContent) {
    ScriptedHost h;
    TempDir dir;
    const auto fresh = dir / "fresh.txt";
    const auto empty = dir / "empty.txt";
    const auto full = dir / "full.txt";
    WriteFileBytes(empty, "");
    WriteFileBytes(full, "keep me");

    FileDialogRequest dlg;
    dlg.title = "Save";
    std::ofstream f;

    // A new file and an empty one: nothing asked, opened for output.
    for (const auto& p : {fresh, empty}) {
        // Each pass queues the path the dialog returns. Neither file holds content, so no question
        // is shown and the stream opens for output, replacing what was there.
        h.files.answers.push_back(p.string());
        ASSERT_TRUE(PromptSaveFile(dlg, f));
        EXPECT_EQ(dlg.fileName, p.string());
        f << "new";
        f.close();
        EXPECT_EQ(ReadFileBytes(p), "new");
    }
    EXPECT_TRUE(h.messages.shown.empty());

    // A file with content: No shows the dialog again and leaves it alone.
    h.files.answers = {full.string(), full.string()};
    // No to the overwrite question makes PromptSaveFile show the dialog again, which returns the
    // same path, and Yes then opens it. This gives two questions and, with the two earlier runs,
    // four dialog requests in all.
    h.messages.answers = {mb::No, mb::Yes};
    ASSERT_TRUE(PromptSaveFile(dlg, f));
    ASSERT_EQ(h.messages.shown.size(), 2u);
    EXPECT_EQ(h.messages.shown[0].prompt, "Do you wish to overwrite the file:\n" + full.string() + "?");
    EXPECT_EQ(h.messages.shown[0].style, mb::YesNo);
    EXPECT_EQ(h.messages.shown[0].title, "Warning");
    EXPECT_EQ(h.files.requests.size(), 4u);
    EXPECT_TRUE(f.is_open());
    f.close();
    EXPECT_EQ(ReadFileBytes(full), "");  // Yes: emptied for output
}

TEST(PromptSaveFile, CancelAndFailure) {
    ScriptedHost h;
    FileDialogRequest dlg;
    dlg.fileName = "proposed.txt";
    std::ofstream f;
    EXPECT_FALSE(PromptSaveFile(dlg, f));  // no answer queued: Cancel
    // Cancel also clears the proposed fileName.
    EXPECT_EQ(dlg.fileName, "");
    EXPECT_FALSE(f.is_open());

    TempDir dir;
    // The parent folders do not exist, so opening for output fails and PromptSaveFile raises a
    // KelvoError numbered PathFileAccess instead of returning false.
    h.files.answers.push_back((dir / "no" / "such" / "folder.txt").string());
    try {
        PromptSaveFile(dlg, f);
        FAIL() << "no error raised";
    } catch (const KelvoError& e) {
        EXPECT_EQ(e.number, kelvo_err::PathFileAccess);
    }
    EXPECT_EQ(dlg.fileName, "");
    EXPECT_FALSE(f.is_open());
}

TEST(InputPositiveNumber, AcceptsAndRefuses) {
    struct Case {
        const char* entered;
        int16_t kind;
        bool accepted;
        const char* answer;
    };
    // In this table kind 1 takes decimals, 0 takes whole numbers only, and -1 also takes
    // negatives. A sign '+', an exponent, '1.50', '.5' and '0.0' are refused under kind 1, while
    // blanks around '  7  ' are trimmed to '7'.
    const Case cases[] = {
        {"0", 1, true, "0"},       {"0.0", 1, false, ""},   {"abc", 1, false, ""},
        {"1.50", 1, false, ""},    {"+2", 1, false, ""},    {"1e3", 1, false, ""},
        {"  7  ", 1, true, "7"},   {"2.5", 1, true, "2.5"}, {"2.5", 0, false, ""},
        {"12", 0, true, "12"},     {"-2", 1, false, ""},    {"-2", 0, false, ""},
        {"-2", -1, true, "-2"},    {"0.5", 1, true, "0.5"}, {".5", 1, false, ""},
        {"1000", 0, true, "1000"}, {"", 1, false, ""},
    };
    for (const auto& c : cases) {
        ScriptedHost h;
        h.messages.inputs.push_back(std::string(c.entered));
        // A refused answer asks again; the second time the user cancels.
        h.messages.inputs.push_back(std::nullopt);
        // answer starts as "stale" to show it is always overwritten: with the typed text on
        // success, and with an empty text on refusal or cancel.
        std::string answer = "stale";
        EXPECT_EQ(InputPositiveNumber("How many?", "5", answer, c.kind), c.accepted) << c.entered;
        EXPECT_EQ(answer, c.answer) << c.entered;
        // An empty entry gets no refusal message and is not asked again, so the queued nullopt is
        // never used and only the first prompt is shown.
        const bool refused = !c.accepted && std::string(c.entered) != "";
        if (refused) {
            // The question, the refusal, and the question asked a second time, which the queued
            // nullopt cancels.
            ASSERT_EQ(h.messages.shown.size(), 3u) << c.entered;
            EXPECT_EQ(h.messages.shown[1].prompt,
                      "Invalid response. You must enter a positive number.");
            EXPECT_EQ(h.messages.shown[1].style, mb::Exclamation);
            EXPECT_EQ(h.messages.shown[1].title, "Error");
        } else {
            EXPECT_EQ(h.messages.shown.size(), 1u) << c.entered;
        }
        EXPECT_EQ(h.messages.shown[0].prompt, "How many?");
        EXPECT_EQ(h.messages.shown[0].title, "");
    }
}
