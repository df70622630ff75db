#include "core/StatusStrip.h"

void StatusStrip::SetModified(bool value) {
    modified_ = value;
    if (view_) view_->ModifiedChanged(value);
}

void StatusStrip::set(std::string& field, const char* label, const std::string& caption) {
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
    s = StatusStrip();
    s.SetView(view);
    if (view) {
        view->ModifiedChanged(false);
        for (auto [label, caption] : {std::pair{"PRJLabel", s.PRJLabel()}, {"REGLabel", s.REGLabel()},
                                      {"SCNLabel", s.SCNLabel()}, {"PVTLabel", s.PVTLabel()}})
            view->LabelChanged(label, caption);
    }
}
