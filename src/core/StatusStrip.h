#pragma once
// What the status strip shows: the open project, region, scenario file and
// pathway set, and whether the model has unsaved changes. The flag lives
// here; the Status window only shows it, so logic without a window (tests,
// batch runs) sets and reads the same flag.
#include <string>

class IStatusStripView {
public:
    virtual ~IStatusStripView() = default;
    virtual void ModifiedChanged(bool modified) = 0;
    // One of "PRJLabel", "REGLabel", "SCNLabel", "PVTLabel".
    virtual void LabelChanged(const std::string& label, const std::string& caption) = 0;
};

class StatusStrip {
public:
    // "Modified" / "Unmodified": the program-wide unsaved-changes flag.
    bool Modified() const { return modified_; }
    void SetModified(bool value);

    // Captions: the prefix ("Project:", "Region:", "SCN:", "PVT:") alone means
    // nothing of that kind is set; writers give the prefix, a blank and the value.
    const std::string& PRJLabel() const { return prj_; }
    const std::string& REGLabel() const { return reg_; }
    const std::string& SCNLabel() const { return scn_; }
    const std::string& PVTLabel() const { return pvt_; }
    void SetPRJLabel(const std::string& caption) { set(prj_, "PRJLabel", caption); }
    void SetREGLabel(const std::string& caption) { set(reg_, "REGLabel", caption); }
    void SetSCNLabel(const std::string& caption) { set(scn_, "SCNLabel", caption); }
    void SetPVTLabel(const std::string& caption) { set(pvt_, "PVTLabel", caption); }

    // The window that shows the strip (nullptr: none).
    void SetView(IStatusStripView* view) { view_ = view; }
    IStatusStripView* View() const { return view_; }

private:
    void set(std::string& field, const char* label, const std::string& caption);
    bool modified_ = false;
    std::string prj_ = "Project:";
    std::string reg_ = "Region:";
    std::string scn_ = "SCN:";
    std::string pvt_ = "PVT:";
    IStatusStripView* view_ = nullptr;
};

StatusStrip& statusStrip();

// "SCN: " and the name of the project's scenario file, or "SCN:" when the
// project in memory has none.
std::string ProjectScenarioLabel();
// Writes the project, region, scenario and pathway-set labels from the
// project in memory, each the bare prefix where the project names nothing.
void ShowProjectLabels();
// Back to the captions of a new strip (the view stays attached).
void ResetStatusStrip();
