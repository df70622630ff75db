#include "formats/StagedImport.h"

#include <utility>

#include "core/CSession.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/model/RedimModelArrays.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramState.h"
#include "store/CProject.h"

StagedImport::StagedImport() : project_(gProject()) {
    before_.emplace();
    const StatusStrip& strip = statusStrip();
    modified_ = strip.Modified();
    labels_[0] = strip.PRJLabel();
    labels_[1] = strip.REGLabel();
    labels_[2] = strip.SCNLabel();
    labels_[3] = strip.PVTLabel();
    // The diagram on show keeps the picture it drew: a resize while the
    // model is half read must not lay that model out.
    diagramReady_ = std::exchange(diagram().mDiagramReady, int16_t{0});
}

StagedImport::~StagedImport() {
    if (!before_) return;
    before_->Restore();
    gProject() = std::move(project_);
    diagram().mDiagramReady = diagramReady_;
    StatusStrip& strip = statusStrip();
    strip.SetPRJLabel(labels_[0]);
    strip.SetREGLabel(labels_[1]);
    strip.SetSCNLabel(labels_[2]);
    strip.SetPVTLabel(labels_[3]);
    if (strip.Modified() != modified_) strip.SetModified(modified_);
}

void StagedImport::Commit() {
    if (!before_) return;
    ModelSnapshot read;
    // The project's own model back, for its windows to close with.
    before_->Restore();
    before_.reset();
    project_.reset();
    diagram().mDiagramReady = diagramReady_;
    RedimModelArrays(0);
    read.Restore();
}

void ResetModelForReading() {
    Model& m = model();
    RunSettings& rs = runSettings();
    const bool drawn = m.gDiagramLoaded == 1;
    model_detail::Redim(m, &rs, rs.gNumberMC, session().MaxDistGrps, nullptr, 0);
    if (!drawn) return;
    // What the diagram's closing clears in the model.
    if (diagram().FormLoaded) {
        m.gProjectID = 0;
        m.gPVTID = 0;
        m.gResultsValid = false;
    }
    ForgetDiagramLayout();
}
