#include "editors/attributes/ui/AttrEditorCommands.h"

#include <memory>
#include <type_traits>

#include "attributes/CAttrs.h"
#include "editors/attributes/ui/frmAttCalc2.h"
#include "editors/attributes/ui/frmAttrCategorical.h"
#include "run/ui/frmRunSettings.h"

namespace {

// The run-settings dialog hands over its own copy of the project's set;
// the editor rebuilds it only when it closes with changes.
template <class Form>
bool EditOnCopy(QWidget* owner, CAttrs& attrs) {
    Form form(owner);
    std::shared_ptr<CAttrs> set(&attrs, [](CAttrs*) {});
    if constexpr (std::is_same_v<Form, frmAttCalc2>) form.AttCalcs(set);
    else form.Attrs(set);
    form.Form_Load();
    form.exec();
    return form.Modified();
}

}  // namespace

void ConnectAttributeEditorCommands(MainForm&) {
    RunSettingsWindows& w = runSettingsWindows();
    w.CalculatedAttrs = EditOnCopy<frmAttCalc2>;
    w.NumericAttrs = EditOnCopy<frmAttrNumeric>;
    w.CategoricalAttrs = EditOnCopy<frmAttrCategorical>;
}
