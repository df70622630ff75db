// The intervals whose means the graphs show and the stored output keeps:
// what a save stores for them, the next load reads the same, and a project
// without an interval of its own has the one over the whole run, in memory,
// in the database and in a batch.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/DBOutputState.h"
#include "core/StaleResults.h"
#include "core/StatusPanels.h"
#include "core/StatusStrip.h"
#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"
#include "store/StoredOutput.h"
#include "store/stored_project.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using Intervals = std::vector<std::pair<int, int>>;

class GraphIntervals : public StoreTest {
protected:
    GraphIntervals() { NewSample(); }
    ~GraphIntervals() override { gProject().reset(); }

    static constexpr int kYears = 50;

    // The sample, never saved, its output kept in the database.
    void NewSample() {
        ResetModel();
        ResetRunSettings();
        ResetDBOutput();
        ResetStatusStrip();
        runStatusBar().InitStatusPanels();
        gProject() = std::make_shared<CProject>();
        gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
        BuildSample();
        runSettings().gYears = kYears;
        gProject()->detailedOutput()->DBOutputEnabled(true);
    }

    static void HoldEnds(const std::vector<int>& ends, int count) {
        Model& m = model();
        m.gGraphIntervalEnds.Redim(static_cast<int>(ends.size()) - 1);
        for (size_t i = 0; i < ends.size(); ++i) m.gGraphIntervalEnds(static_cast<int>(i)) = static_cast<I16>(ends[i]);
        m.gNumGraphIntervals = static_cast<I16>(count);
    }
    // The intervals memory holds, first and last timestep of each.
    static Intervals Held() {
        const Model& m = model();
        Intervals out;
        for (int k = 0; k < m.gNumGraphIntervals && k < m.gGraphIntervalEnds.UBound(1); ++k)
            out.emplace_back(k == 0 ? 1 : m.gGraphIntervalEnds(k) + 1, m.gGraphIntervalEnds(k + 1));
        return out;
    }
    // Results of a run in which group 1 stands at t percent in timestep t.
    static void Run() {
        Model& m = model();
        m.gClassStats.Redim(5, kYears, MaxClassSlots);
        m.gTransTypeStats.Redim(5, kYears, session().NumTTypes());
        for (int t = 1; t <= kYears; ++t) m.gTransTypeStats(4, t, TransGroupSlot(1)) = static_cast<float>(t);
        ResultsMade();
        MainFormOutputTime()[1] = ParseDbDate("2024-03-05 14:15:16");
    }
    void Load() {
        const int32_t id = model().gProjectID;
        ResetModel();
        ResetRunSettings();
        model().gProjectID = id;
        LoadProjectFromDB();
    }
    static DbValue StoredText() {
        return DbQuery("SELECT GMeanTimeInt FROM Project WHERE ProjectID = ?", {model().gProjectID}).Fields(0);
    }
    // The stored means of group 1, with the mean of each.
    static std::vector<std::string> StoredMeans() {
        std::vector<std::string> out;
        for (Recordset rs = DbQuery("SELECT om.IntervalStart, om.IntervalEnd, om.MeanPercent"
                                    " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
                                    " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
                                    " WHERE om.ProjectID = ? AND g.ProbabilisticTransitionGroup = 1 ORDER BY 1",
                                    {model().gProjectID});
             !rs.Eof(); rs.MoveNext())
            out.push_back(rs.Fields(0).AsText() + "-" + rs.Fields(1).AsText() + ": " + rs.Fields(2).AsText());
        return out;
    }
};

// What memory holds is stored, and the load gives it back; a run before the
// save stores the means of the very intervals the next load gives.
TEST_F(GraphIntervals, SaveAndLoadGiveTheSameIntervals) {
    struct Case {
        const char* name;
        std::vector<int> ends;
        int count;
        const char* stored;
        Intervals loaded;
        std::vector<std::string> means;
    };
    const Case cases[] = {
        {"list erased", {0}, 0, "", {{1, 50}}, {"1-50: 25.5"}},
        {"left over ends of an erased list", {1, 20, 50}, 0, "", {{1, 50}}, {"1-50: 25.5"}},
        {"one interval", {1, 50}, 1, "1,50", {{1, 50}}, {"1-50: 25.5"}},
        {"five intervals", {1, 10, 20, 30, 40, 50}, 5, "1,10,20,30,40,50",
         {{1, 10}, {11, 20}, {21, 30}, {31, 40}, {41, 50}},
         {"1-10: 5.5", "11-20: 15.5", "21-30: 25.5", "31-40: 35.5", "41-50: 45.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSample();
        HoldEnds(c.ends, c.count);
        Run();
        ASSERT_TRUE(SaveProjectToDB(true));
        EXPECT_EQ(StoredText().AsText(), c.stored);
        EXPECT_EQ(StoredMeans(), c.means);

        Load();
        EXPECT_EQ(Held(), c.loaded);
        // Saved again as loaded, without a run: the same text and means.
        ASSERT_TRUE(SaveProjectToDB(false));
        EXPECT_EQ(StoredText().AsText(), c.stored);
        EXPECT_EQ(StoredMeans(), c.means);
    }
}

// Texts other saves and outside edits leave: the ones without an interval
// read as the whole run, damaged ones refuse the project by its field.
TEST_F(GraphIntervals, StoredTextsAreReadByTheLoadsRule) {
    ASSERT_TRUE(SaveProjectToDB(true));
    const int32_t id = model().gProjectID;
    struct Case {
        const char* name;
        DbValue stored;
        Intervals loaded;  // empty: refused
    };
    const Case cases[] = {
        {"empty", std::string(), {{1, 50}}},
        {"null", DbValue::Null(), {{1, 50}}},
        {"lone 0 of older saves", std::string("0"), {{1, 50}}},
        {"lone start", std::string("1"), {{1, 50}}},
        {"blanks around the ends", std::string("1, 20 ,50"), {{1, 20}, {21, 50}}},
        {"not a number", std::string("1,x,50"), {}},
        {"empty end", std::string("1,,50"), {}},
        {"fraction", std::string("1,20.5,50"), {}},
        {"too large", std::string("1,99999"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbExecute("UPDATE Project SET GMeanTimeInt = ? WHERE ProjectID = ?", {c.stored, id});
        model().gProjectID = id;
        if (c.loaded.empty()) {
            try {
                Load();
                ADD_FAILURE() << "loaded";
            } catch (const KelvoError& e) {
                EXPECT_NE(e.description.find("table Project, field GMeanTimeInt) holds '" + c.stored.AsText() +
                                             "': it is not a list of whole numbers"),
                          std::string::npos)
                    << e.description;
            }
        } else {
            Load();
            EXPECT_EQ(Held(), c.loaded);
        }
    }
}

// The real program over the example project with its output kept in the
// database: every stored form without an interval of its own stores the
// means of the whole run, and writes its text back as it was.
TEST(BatchGraphIntervals, MeansOfTheStoredIntervals) {
    struct Case {
        const char* name;
        const char* stored;
        int exitCode;
        const char* means;  // group, start, end
        const char* after;  // stored text after the batch
    };
    const Case cases[] = {
        {"lone 0 of older saves", "'0'", 0, "1|1|20|\n2|1|20|\n", "0|\n"},
        {"empty", "''", 0, "1|1|20|\n2|1|20|\n", "|\n"},
        {"null", "NULL", 0, "1|1|20|\n2|1|20|\n", "|\n"},
        {"two intervals", "'1,5,20'", 0, "1|1|5|\n1|6|20|\n2|1|5|\n2|6|20|\n", "1,5,20|\n"},
        {"damaged", "'1,x'", 3, "", "1,x|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path db = stored::CopyOf(dir, "one_project.mdb");
        stored::Exec(db, std::string("UPDATE Project SET Years = 20, NumberMC = 2, DODBOutputEna = 1,"
                                     " GMeanTimeInt = ") + c.stored);
        const stored::Batch batch = stored::RunBatch(dir, db);
        EXPECT_EQ(batch.exitCode, c.exitCode) << batch.said;
        EXPECT_EQ(stored::Select(db, "SELECT g.ProbabilisticTransitionGroup, om.IntervalStart, om.IntervalEnd"
                                     " FROM OutputProbabilisticTransitionMean om JOIN ProbabilisticTransitionGroup g"
                                     " ON g.ProbabilisticTransitionGroupID = om.ProbabilisticTransitionGroupID"
                                     " WHERE om.ProjectID = 1 ORDER BY 1, 2"),
                  c.means);
        EXPECT_EQ(stored::Select(db, "SELECT GMeanTimeInt FROM Project WHERE ProjectID = 1"), c.after);
        if (c.exitCode != 0) {
            EXPECT_NE(batch.said.find("table Project, field GMeanTimeInt) holds '1,x'"), std::string::npos)
                << batch.said;
        }
    }
}

}  // namespace
