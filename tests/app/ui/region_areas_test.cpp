// Every region a command adds holds in memory the area the next load gives
// it, so the same project runs alike before and after a save.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "diagram/ui/NewBox.h"
#include "editors/regions/ui/Regions.h"
#include "run/ui/frmRunSettings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

std::vector<float> Areas() {
    const Model& m = model();
    std::vector<float> out;
    for (int r = 1; r <= m.gNumRegions; ++r) out.push_back(m.gRegionArea.at(r));
    return out;
}

class RegionAreas : public KelvoApp {
protected:
    RegionAreas() { WriteFileBytes(scenario, TwoRegionExampleScenario()); }

    // File > New on the example's definitions with the regions named.
    void NewOnExample(const std::vector<std::string>& regions) {
        host.files.answers = {(kExamples / "distcode.txt").string()};
        host.messages.inputs = {std::to_string(regions.size())};
        for (const std::string& r : regions) host.messages.inputs.push_back(r);
        OnModal<NewBox>([](NewBox& b) { Click(b.CancelBut); });
        Menu("MenuFileNew");
    }
    void ImportPathways(const fs::path& scn) {
        host.files.answers = {(kExamples / "savanna.PVT").string(), scn.string(),
                              (kExamples / "savanna.LOC").string()};
        Menu("MenuFileImportPVT");
    }
    void ImportScenario() {
        host.files.answers = {scenario.string()};
        Menu("MenuFileImportScen");
    }
    // Run > Run Settings: a fixed seed and the state-class summary written
    // to a folder of the test.
    void RepeatableRunWithSummary() {
        const std::string out = (dir / "out").string();
        OnModal<frmRunSettings>([out](frmRunSettings& d) {
            ClickTab(d.tabOptions, 2);
            if (!d.chkRandom->isChecked()) Click(d.chkRandom);
            TypeIntoBox(d.txtRanSeed, "42");
            ClickTab(d.tabOptions, 3);
            TypeIntoBox(d.txtOPDir, QString::fromStdString(out));
            if (!d.chkOPReportType[0]->isChecked()) Tick(d.chkOPReportType[0]);
            Click(d.cmdOK);
        });
        Menu("MenuRunSettings");
    }
    // Run > Start Model; the state-class summary it wrote.
    std::string RunSummary() {
        Menu("MenuRunStartModel");
        EXPECT_TRUE(model().gResultsValid) << Shown();
        return ReadFileBytes(dir / "out" / "ClassesSummary.csv");
    }

    const fs::path scenario = dir / "two.SCN";
};

// Regions added by File > New, by a scenario read with the pathways or on
// its own, and by the Regions editor: the area each holds is the one a save
// and the next load give it.
TEST_F(RegionAreas, EveryAddedRegionHoldsTheAreaTheLoadGivesIt) {
    struct Road {
        const char* name;
        std::function<void()> make;
        std::vector<float> areas;
    };
    const Road roads[] = {
        {"File > New", [&] { NewProject({"Valley", "Hills"}); }, {100, 100}},
        {"scenario read with the pathways",
         [&] {
             NewOnExample({"Valley", "Hills"});
             ImportPathways(scenario);
         },
         {100, 100}},
        {"scenario imported on its own",
         [&] {
             NewExampleModel();
             ImportScenario();
         },
         {100, 100}},
        {"Regions editor",
         [&] {
             NewExampleModel();
             Menu("MenuFilePropMngRegion");
             auto* w = Showing<Regions>();
             ASSERT_NE(w, nullptr);
             host.messages.inputs = {std::string("Hills")};
             Click(w->cmdNew);
             Click(w->cmdOK);
         },
         {100, 100}},
    };
    int n = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.make();
        ASSERT_EQ(model().gNumRegions, 2) << Shown();
        EXPECT_EQ(Areas(), road.areas);
        SaveAs(QString("Road %1").arg(++n));
        Reopen();
        EXPECT_EQ(Areas(), road.areas);
        // Run Settings finds no region without an area.
        host.messages.shown.clear();
        OnModal<frmRunSettings>([](frmRunSettings& d) { Click(d.cmdOK); });
        Menu("MenuRunSettings");
        EXPECT_EQ(Complaints(), "");
        if (statusStrip().Modified()) host.messages.answers.push_back(mb::No);
        CloseProject();
    }
}

// A seeded run in the region a scenario import gave no initial conditions
// writes the same areas before the save and after the reload.
TEST_F(RegionAreas, ARunAfterAScenarioImportRunsAlikeAfterTheReload) {
    NewExampleModel();
    RepeatableRunWithSummary();
    ImportScenario();
    ASSERT_EQ(model().gNumRegions, 2) << Shown();
    ASSERT_EQ(model().gCurRegion, 1);
    const std::string before = RunSummary();
    ASSERT_NE(before.find('\n'), std::string::npos) << Shown();

    SaveAs("Scenario");
    Reopen();
    const std::string after = RunSummary();
    const auto at = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    EXPECT_TRUE(after == before) << "first difference at byte " << at << ": "
                                 << before.substr(static_cast<size_t>(std::max<long>(0, at - 40)), 80);
}

}  // namespace
