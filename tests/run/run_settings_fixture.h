#pragma once
// A small two-region model on a loaded pathway diagram, an open project
// with its detailed-output settings, and a scripted host, for the tests of
// the run-settings dialog and the time-interval editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "diagram/diagram_fixture.h"
#include "core/TextFileContext.h"
#include "run/RunSettingsLogic.h"
#include "core/StatusPanels.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "support/test_support.h"

// Classes: A = C1/S1 ages 0..9, B = C1/S2 ages 10..99, C = C2/S1 ages
// 0..999, in diagram slots 0, 1 and 8. Regions 1 "North" (area 500) and
// 2 "South" (area 200); region 1 is current.
class RunSettingsTest : public ::testing::Test {
protected:
    RunSettingsTest() {
        diagramtest::FreshModel(4);
        diagramtest::StandardWindow();
        ResetStatusStrip();
        ResetTextFiles();
        runStatusBar().InitStatusPanels();
        gProject() = std::make_shared<CProject>();
        gProject()->detailedOutput(std::make_shared<CDetailedOutput>());
        m.gNumRegions = 2;
        RedimModelArrays(Variant(3.0));
        m.gRegionNames.Redim(2);
        m.gRegionNames(1) = "North";
        m.gRegionNames(2) = "South";
        m.gRegionArea(1) = 500;
        m.gRegionArea(2) = 200;
        m.gRegionSequence.Redim(2, 1);
        m.gRegionSequence(1, 1) = 1;
        m.gRegionSequence(2, 1) = 100;
        AddCoverTypeCode("C1");
        AddCoverTypeCode("C2");
        m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
        diagramtest::AddClass(1, 1, 1, 0, 9, 2);
        diagramtest::AddClass(2, 1, 2, 10, 99, 2);
        diagramtest::AddClass(3, 2, 1, 0, 999, 3);
        diagramtest::StoreLocations({0, 1, 8});
        LoadDiagram();
        m.gCurRegion = 1;
        m.gProjectName = "Proj";
    }
    ~RunSettingsTest() override {
        gProject().reset();
        ResetDiagram();
        SetModelWindows(nullptr);
    }

    // Records of region r and class c: (min age, max age, TSD, share).
    void SetRecords(int r, int c, const std::vector<std::vector<double>>& records) {
        const int k = static_cast<int>(records.size());
        if (k > m.gICTSD.UBound(3)) {
            m.gICAges.RedimPreserve(m.gNumRegions, MaxClassSlots, 1, k);
            m.gICTSD.RedimPreserve(m.gNumRegions, MaxClassSlots, k);
            m.gICProportion.RedimPreserve(m.gNumRegions, MaxClassSlots, k);
        }
        m.gICCount(r, c) = static_cast<int16_t>(k);
        for (int i = 1; i <= k; ++i) {
            const auto& v = records[i - 1];
            m.gICAges(r, c, 0, i) = static_cast<int16_t>(v[0]);
            m.gICAges(r, c, 1, i) = static_cast<int16_t>(v[1]);
            m.gICTSD(r, c, i) = static_cast<int16_t>(v[2]);
            m.gICProportion(r, c, i) = static_cast<float>(v[3]);
        }
    }

    std::vector<ShownMessage>& shown() { return host_.messages.shown; }
    std::vector<std::string> prompts() const {
        std::vector<std::string> out;
        for (const auto& s : host_.messages.shown) out.push_back(s.prompt);
        return out;
    }

    Model& m = model();
    ScriptedHost host_;
};
