/*
 * Provides a three-type model on top of ModelTest for the disturbance-multiplier editors. The
 * constructor registers each code and links it with its type index, marks types 1 and 2 in use,
 * and fills the transition groups with their member count in column 0. It also sizes the landscape
 * and LF multiplier tables, the project file list and the status panels, and sets the base name
 * used for suggested file names. Write puts bytes in the test's temporary directory and returns
 * the path. msgs and dialogs expose the scripted host's message boxes and file dialogs.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model_fixture.h"
#include "core/TextFileContext.h"
#include "core/StatusPanels.h"
#include "support/test_support.h"

// Types 1 "101" (fire), 2 "102" (insects), 3 "103" (wind, not in use).
// Group 1 "Fire" holds type 1; group 2 "All" holds types 2, 1 and 3;
// group 3 "Wind" holds only type 3 and so shows no rows.
class DistMultTest : public ModelTest {
protected:
    DistMultTest() {
        ResetTextFiles();
        textFiles().gFileBaseName = "proj";
        const char* names[] = {"Fire", "Insects", "Wind"};
        m.gTransTypeNames.Redim(3);
        m.gTypeCodeByIndex.Redim(3);
        m.gTransTypeIndex.Redim(MaxDistCode);
        int i = 0;
        for (const char* code : {"101", "102", "103"}) {
            // AddTransTypeCode gives the code's number, which indexes gTransTypeIndex; t counts
            // types in the order listed.
            const int16_t number = AddTransTypeCode(code);
            const int t = ++m.gNumTransTypes;
            m.gTypeCodeByIndex(t) = number;
            m.gTransTypeIndex(number) = static_cast<int16_t>(t);
            m.gTransTypeNames(t) = names[i++];
        }
        m.gTransTypeInUse.Redim(TransTypeInUseBound);
        m.gTransTypeInUse(1) = m.gTransTypeInUse(2) = 1;
        const int G = session().MaxDistGrps;
        m.gTransGroupNames.Redim(G);
        m.gTransGroupNames(1) = "Fire";
        m.gTransGroupNames(2) = "All";
        m.gTransGroupNames(3) = "Wind";
        // Three columns fit the largest group, "All", with its three members.
        m.gTransGroupMembers.Redim(G, 3);
        m.gTransGroupMembers(1, 0) = 1;
        m.gTransGroupMembers(1, 1) = 1;
        m.gTransGroupMembers(2, 0) = 3;
        m.gTransGroupMembers(2, 1) = 2;
        m.gTransGroupMembers(2, 2) = 1;
        m.gTransGroupMembers(2, 3) = 3;
        m.gTransGroupMembers(3, 0) = 1;
        m.gTransGroupMembers(3, 1) = 3;
        // One row per type; the landscape table has columns up to 7 and the LF table up to 6.
        m.gLandscapeMults.Redim(3, 7);
        m.gLFMults.Redim(3, 6);
        m.gProjectFiles.Redim(10);
        runStatusBar().InitStatusPanels();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto p = dir / name;
        WriteFileBytes(p, bytes);
        return p.string();
    }
    ScriptedMessages& msgs() { return host_.messages; }
    ScriptedFileDialogs& dialogs() { return host_.files; }
    TempDir dir;
};
