/*
 * Keeps the program-wide status strip state, the modified flag and four captions, and passes
 * changes on to the attached view. SetModified always notifies the view and then calls
 * CheckResultsShape. ResetStatusStrip replaces the state with a fresh strip but keeps the view,
 * then pushes the cleared flag and every caption to it. ShowProjectLabels builds the four captions
 * from the model in memory.
 */
#include "core/StatusStrip.h"

#include "core/StaleResults.h"
#include "core/model/Model.h"

void StatusStrip::SetModified(bool value) {
    modified_ = value;
    // Unlike the captions, the view hears every call here, even when the flag keeps its value.
    if (view_) view_->ModifiedChanged(value);
    // Every change of the project is marked here; results it no longer fits go.
    CheckResultsShape();
}

void StatusStrip::set(std::string& field, const char* label, const std::string& caption) {
    // Compared before the assignment so that the view is told only of real changes; an equal
    // caption is stored without notice.
    const bool changed = field != caption;
    field = caption;
    if (changed && view_) view_->LabelChanged(label, caption);
}

StatusStrip& statusStrip() {
    static StatusStrip s;
    return s;
}

void ResetStatusStrip() {
    StatusStrip& s = statusStrip();
    IStatusStripView* view = s.View();
    s.SetView(nullptr);
    // The assignment copies a fresh strip's null view over view_, so the pointer is saved above
    // and put back after.
    s = StatusStrip();
    s.SetView(view);
    if (view) {
        view->ModifiedChanged(false);
        // Captions are sent without the change check, because the assignment bypassed set; each is
        // now its bare prefix.
        for (auto [label, caption] : {std::pair{"PRJLabel", s.PRJLabel()}, {"REGLabel", s.REGLabel()},
                                      {"SCNLabel", s.SCNLabel()}, {"PVTLabel", s.PVTLabel()}})
            view->LabelChanged(label, caption);
    }
}

namespace {
// The prefix alone when there is no value.
std::string Labelled(const char* prefix, const std::string& value) {
    return value.empty() ? prefix : std::string(prefix) + " " + value;
}
}  // namespace

std::string ProjectScenarioLabel() {
    const std::string& path = model().ScenarioHeader.FileNames[2];
    // Either separator counts. A path with none is used whole, and an empty path gives the bare
    // "SCN:".
    const size_t sep = path.find_last_of("\\/");
    return Labelled("SCN:", sep == std::string::npos ? path : path.substr(sep + 1));
}

void ShowProjectLabels() {
    const Model& m = model();
    StatusStrip& s = statusStrip();
    s.SetPRJLabel(Labelled("Project:", m.gProjectName));
    // The region needs a number in 1..gNumRegions and an entry in the names array; otherwise the
    // bare prefix is shown.
    const bool region = m.gCurRegion >= 1 && m.gCurRegion <= m.gNumRegions && m.gRegionNames.InRange(m.gCurRegion);
    s.SetREGLabel(Labelled("Region:", region ? m.gRegionNames(m.gCurRegion) : std::string()));
    s.SetSCNLabel(ProjectScenarioLabel());
    const bool set = m.gPVTNames.InRange(m.gCurPVT);
    s.SetPVTLabel(Labelled("PVT:", set ? m.gPVTNames(m.gCurPVT) : std::string()));
}
