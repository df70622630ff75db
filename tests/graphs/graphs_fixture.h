#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"
#include "graphs/IntervalMeans.h"
#include "graphs/ResultsWindow.h"
#include "platform/scripted_host.h"
#include "store/CProject.h"

// The Results window as a record of what was shown.
struct RecordingResultsWindow : IResultsWindow {
    bool loaded = false;
    std::vector<GraphPicture> shown;
    std::vector<bool> grids;
    int unloads = 0;
    WindowRect rect;
    std::vector<WindowRect> restored;

    bool FormLoaded() const override { return loaded; }
    void Show(const GraphPicture& p) override {
        loaded = true;
        shown.push_back(p);
    }
    void ShowMeanGrid(bool v) override { grids.push_back(v); }
    void Unload() override {
        loaded = false;
        ++unloads;
    }
    WindowRect Geometry() const override { return rect; }
    void SetGeometry(const WindowRect& r) override {
        rect = r;
        restored.push_back(r);
    }
    const GraphPicture& last() const { return shown.back(); }
};

// A fresh model with a run of `years` timesteps whose statistics arrays are
// dimensioned and empty, a project without attributes, a scripted host and
// a recording Results window.
class GraphsTest : public ::testing::Test {
protected:
    explicit GraphsTest(int years = 12) {
        ResetSession();
        ResetRunSettings();
        ResetModel();
        ResetGraphState();
        ResetStatusStrip();
        SetModelWindows(nullptr);
        SetResultsWindow(&window);
        gProject() = std::make_shared<CProject>();
        runSettings().gYears = static_cast<int16_t>(years);
        m.gCurRegion = 1;
        m.gRegionArea(1) = 2000;
        const int slots = session().NumTTypes();
        m.gClassStats.Redim(5, years, MaxClassSlots);
        m.gTransTypeStats.Redim(5, years, slots);
        m.gCoverTypeStats.Redim(5, years, 10);
        m.gStageStats.Redim(5, years, 99);
        m.gLineGraphRange(0) = 1;
        m.gLineGraphRange(1) = static_cast<I16>(years);
    }
    ~GraphsTest() override {
        SetResultsWindow(nullptr);
        gProject().reset();
    }

    // Layers 1..5 (first simulation, min, max, mean, sd) of one statistic.
    static void SetLayers(MArray<F32, 3>& a, int t, int item, float first, float lo, float hi,
                          float mean, float sd) {
        a(1, t, item) = first;
        a(2, t, item) = lo;
        a(3, t, item) = hi;
        a(4, t, item) = mean;
        a(5, t, item) = sd;
    }
    // The same value in every layer at every timestep: item's value is base + t.
    static void Ramp(MArray<F32, 3>& a, int item, float base) {
        for (int t = 0; t <= a.UBound(2); ++t)
            for (int L = 1; L <= 5; ++L) a(L, t, item) = base + static_cast<float>(t);
    }

    Model& m = model();
    ScriptedHost host_;
    RecordingResultsWindow window;
    std::vector<ShownMessage>& shown() { return host_.messages.shown; }
};
