/*
 * Builds a small transition-type model in the global model for the annual-multiplier tests. The
 * constructor resets the model, run settings, session and text-file state and sizes the type and
 * group arrays for zero types. AddType then appends one type at a time, wiring its code, name,
 * in-use flag and transition-group membership. SetGroups installs the year sequence groups with
 * five shares each. SetGroups sizes gTypeYSG from gNumTransTypes, so tests add all their types
 * first and set groups afterwards.
 */
#pragma once
// A small model for the annual-multiplier tests: transition types with
// codes 1001.., transition groups, and a scripted host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

class AnnualTest : public ::testing::Test {
protected:
    AnnualTest() {
        ResetModel();
        ResetRunSettings();
        ResetSession();
        ResetTextFiles();
        m.gTransGroupNames.Redim(session().MaxDistGrps);
        // Column 0 of each group's row holds its member count, so a second bound of 1 leaves room
        // for one member; AddType widens it as groups fill.
        m.gTransGroupMembers.Redim(session().MaxDistGrps, 1);
        m.gTransTypeNames.Redim(0);
        m.gTypeCodeByIndex.Redim(0);
        // Each type has three transition-group slots, rows 1 to 3, so a type may be given at most
        // three groups.
        m.gTransTypeGroups.Redim(3, 0);
        m.gTransTypeInUse.Redim(TransTypeInUseBound);
        m.gTransTypeIndex.Redim(MaxDistCode);
    }

    // Type index t with its transition groups; in use unless told.
    int AddType(const std::string& code, const std::string& name, std::vector<int> groups,
                bool inUse = true) {
        // The code's number n and the index t are linked both ways: gTypeCodeByIndex(t) gives n
        // and gTransTypeIndex(n) gives t.
        const int16_t n = AddTransTypeCode(code);
        const int t = ++m.gNumTransTypes;
        m.gTypeCodeByIndex.RedimPreserve(t);
        m.gTransTypeNames.RedimPreserve(t);
        m.gTransTypeGroups.RedimPreserve(3, t);
        m.gTypeCodeByIndex(t) = n;
        m.gTransTypeIndex(n) = static_cast<int16_t>(t);
        m.gTransTypeNames(t) = name;
        m.gTransTypeInUse(t) = inUse ? 1 : 0;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            m.gTransTypeGroups(static_cast<int>(k) + 1, t) = static_cast<int16_t>(groups[k]);
            auto& members = m.gTransGroupMembers;
            // Example: the first type added to group 1 gives count 1, which fits the initial
            // bound; the second gives count 2, above bound 1, so the array is widened to two
            // columns before the type is stored at column 2.
            const int count = members(groups[k], 0) + 1;
            if (count > members.UBound(2)) members.RedimPreserve(members.UBound(1), count);
            members(groups[k], 0) = static_cast<int16_t>(count);
            members(groups[k], count) = static_cast<int16_t>(t);
        }
        // These per-type tables grow with every type, so later writes by index t stay in range,
        // including the five year-type multipliers.
        m.gTypeYSG.RedimPreserve(t);
        m.gYearTypeMults.RedimPreserve(5, t);
        return t;
    }

    // Program-wide groups as the editor's OK would store them.
    void SetGroups(const std::vector<std::string>& names, const std::vector<std::vector<float>>& shares,
                   const std::vector<std::vector<int>>& members) {
        // names, shares and members run in parallel, one entry per group; each share list must
        // hold at least five values, and members hold type indices.
        const int G = static_cast<int>(names.size());
        int width = 1;
        for (const auto& g : members) width = std::max<int>(width, static_cast<int>(g.size()));
        m.gYSGNames.Redim(G);
        m.gYSGFractions.Redim(G, 5);
        m.gYSGMembers.Redim(G, width);
        m.gTypeYSG.Redim(m.gNumTransTypes);
        for (int y = 1; y <= G; ++y) {
            m.gYSGNames(y) = names[y - 1];
            for (int k = 1; k <= 5; ++k) m.gYSGFractions(y, k) = shares[y - 1][k - 1];
            m.gYSGMembers(y, 0) = static_cast<int16_t>(members[y - 1].size());
            for (std::size_t j = 0; j < members[y - 1].size(); ++j) {
                m.gYSGMembers(y, static_cast<int>(j) + 1) = static_cast<int16_t>(members[y - 1][j]);
                // A type listed in two groups keeps the later group's number here, since the last
                // write wins, while both groups still list it as a member.
                m.gTypeYSG(members[y - 1][j]) = static_cast<int16_t>(y);
            }
        }
    }

    // Bound to the global model, so every test writes shared state that the constructor's resets
    // clear for the next test.
    Model& m = model();
    ScriptedHost h;
    TempDir dir;
};
