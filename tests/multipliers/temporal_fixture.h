/*
 * Gives each temporal test a fresh model, run settings and status strip, three transition types
 * and a table for two simulations and ten years. Tests read and write entries through Mult, and
 * write input files into a temporary folder whose paths go to the host's file answers.
 */
#pragma once
// A model with a few transition types and a scripted host, for the temporal
// multiplier tests.
#include <gtest/gtest.h>

#include <string>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "store/TemporalMultiplierTable.h"
#include "support/test_support.h"

class TemporalTest : public ::testing::Test {
protected:
    TemporalTest() {
        ResetModel();
        ResetRunSettings();
        ResetStatusStrip();
        AddType("1000", "Fire");
        AddType("1010", "Insects");
        // A name containing a comma, for testing CSV quoting.
        AddType("1020", "Wind, Storm");
        runSettings().gNumberMC = 2;
        runSettings().gYears = 10;
        // Sized from the run settings: 2 simulations, 10 years, all three types.
        RedimTemporalMultipliers(2, 10, model().gNumTransTypes, 0);
        // The tests set entries directly: the table gets its elements.
        RedimTemporalMultipliers(0, 0, 0, 1);
    }

    static int AddType(const std::string& code, const std::string& name) {
        Model& m = model();
        const int16_t number = AddTransTypeCode(code);
        const int t = ++m.gNumTransTypes;
        // Arrays are grown to the new index before its entries are written.
        m.gTypeCodeByIndex.RedimPreserve(t);
        m.gTransTypeNames.RedimPreserve(t);
        m.gTypeCodeByIndex(t) = number;
        m.gTransTypeNames(t) = name;
        m.gTransTypeIndex(number) = static_cast<int16_t>(t);
        return t;
    }

    // Returns a reference so tests can assign through it; the order is simulation, year, type.
    static double& Mult(int s, int y, int t) { return model().gTemporalMults.at(s, y, t); }

    // Returns the full path, ready for the host's file dialog answers.
    std::string Write(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        WriteFileBytes(p, text);
        return p.string();
    }

    ScriptedHost host;
    TempDir dir;
};

// The header the loader expects: four quoted names ending in CR LF.
inline constexpr const char* kCsvHeader =
    "\"ProbabilisticTransitionType_Name\",\"Simulation\",\"Timestep\",\"Multiplier\"\r\n";
