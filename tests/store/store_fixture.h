#pragma once
// A fresh project database from the template, a fresh model, and helpers to
// build a small model in memory, save it and load it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CSession.h"
#include "core/clsDBEngine.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"
#include "store/ProjectTables.h"
#include "support/test_support.h"

// Per-region values of one probabilistic pathway.
struct PathValues {
    double prob = 0.1, propn = 1.0;
    int16_t minAge = 0, maxAge = 9999, minTSD = 0, maxTSD = 9999, relTSD = -9999;
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    // --- building a model ------------------------------------------------
    static void AddGroup(int g, const std::string& name, const std::string& desc);
    // Returns the type index.
    static int AddType(const std::string& code, const std::string& name, const std::string& desc,
                       std::vector<int> groups = {});
    // Returns the internal number.
    static int16_t AddCover(const std::string& code, const std::string& name, const std::string& abbrev,
                            const std::string& desc);
    static void AddStage(int s, const std::string& name, const std::string& abbrev, const std::string& desc);
    // Regions by name; re-creates the region arrays.
    static void SetRegions(const std::vector<std::string>& names);
    // Returns the class index; the class stands in diagram slot index - 1.
    static int AddClass(int16_t cover, int16_t stage, int16_t startAge, int16_t endAge);
    static void SetSuccessor(int c, int d);
    // Returns the pathway number; one PathValues per region (the last repeats).
    static int AddPath(int c, int typeIndex, int d, int16_t relAge, bool keep, std::vector<PathValues> regions);
    static void AddIC(int r, int c, int16_t minAge, int16_t maxAge, int16_t tsd, float proportion);

    // The sample: groups 1, 2 and 5; types "007", "7" and "HX"; cover types
    // DF, PP and 2PP; stages 1, 3 and 12; classes including 1 + "2PP" and
    // 12 + "PP" (both read "12PP"); two regions (one with an apostrophe);
    // transitions, initial conditions, TSD groups, limits and multipliers.
    void BuildSample();

    // --- the database ----------------------------------------------------------
    // Every table of the project inside one transaction (committed).
    void SaveAll(bool isNew, const KeptInitialConditions& kept = {});
    // Every table back into a fresh model (run settings are kept).
    void LoadAll();
    long Count(const std::string& table);

    TempDir dir;
    std::filesystem::path dbPath;
    ScopedGDB db;
    ScriptedHost host;
    CDetailedOutput detailedOutput;
    int32_t projectID = 0;
    int32_t pvtID = 0;
};
