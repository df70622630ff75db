/*
 * Writes a YSG and a YTM text as name.YSG and name.YTM in the temp dir, queues both paths as the
 * next file-dialog answers, then runs Add YSG or, with replace, New YSG.
 */
#pragma once
// Loading YSG and YTM texts into a SeqforgeMain through scripted dialogs.
#include <gtest/gtest.h>

#include <string>

#include "platform/scripted_host.h"
#include "seqforge/seqforge_main.h"
#include "support/test_support.h"

inline void LoadYsgFiles(seqforge::SeqforgeMain& main, ScriptedHost& host, const TempDir& dir,
                         const std::string& ysg, const std::string& ytm,
                         const std::string& name = "groups", bool replace = false) {
    WriteFileBytes(dir / (name + ".YSG"), ysg);
    WriteFileBytes(dir / (name + ".YTM"), ytm);
    host.files.answers.push_back((dir / (name + ".YSG")).string());
    host.files.answers.push_back((dir / (name + ".YTM")).string());
    const bool ok = replace ? main.MenuFileNewYSG_Click() : main.MenuFileAddYSG_Click();
    // ASSERT_TRUE returns only from this helper, so after a failed load the calling test keeps
    // running.
    ASSERT_TRUE(ok) << (host.messages.shown.empty() ? "" : host.messages.lastPrompt());
}
