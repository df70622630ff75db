// What each class box shows, and the removal of rows that became empty.
#include <algorithm>
#include <vector>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "diagram/Diagram.h"
#include "platform/host.h"

// An end age of 1000 or more leaves the range open: (20, 1000) gives "20-" and (10, 40) gives
// "10-40".
std::string AgesCaption(int StartAge, int EndAge) {
    std::string s = std::to_string(StartAge) + "-";
    if (EndAge < 1000) s += std::to_string(EndAge);
    return s;
}

// Labels are measured first and then placed. Cover type and stage sit 20 twips in from the right
// edge, and the stage 30 twips above the bottom. The class letters sit 30 above that line, and the
// ages are centred between the cover type and the class letters. CoverType.Top is left as it is.
void LayoutBoxLabels(ClassBoxControl& box) {
    auto size = [](LabelKind kind, BoxLabel& l) { MeasureLabel(kind, l.Caption, l.Width, l.Height); };
    size(LabelKind::ClassLetters, box.Class);
    size(LabelKind::CoverType, box.CoverType);
    size(LabelKind::SStage, box.SStage);
    size(LabelKind::Ages, box.Ages);
    const int32_t W = box.Width, H = box.Height;
    box.CoverType.Left = std::max(0, W - box.CoverType.Width - 20);
    box.SStage.Left = std::max(0, W - box.SStage.Width - 20);
    const int32_t y = std::max(0, H - box.SStage.Height - 30);
    box.SStage.Top = y;
    box.Class.Left = 30;
    // For example, a box 1000 high with a 195-high stage gives y = 775 and a class top of 745.
    // With the cover type at top 0 and 195 high, the ages top is (745-0-195-195)/2 + 195 = 372.
    box.Class.Top = y - 30;
    box.Ages.Left = 10;
    box.Ages.Top = (box.Class.Top - box.CoverType.Top - box.CoverType.Height - box.Ages.Height) / 2 +
                   box.CoverType.Height + box.CoverType.Top;
}

namespace {

void ShowBox(const Model& m, int slot, int c) {
    const int p = m.gCurPVT;
    ClassBoxControl& b = Box(slot);
    b.CoverType.Caption = GetCoverTypeAbbrev(m.gClassCover(p, c));
    // at throws for a stage outside the abbreviation list. DrawBoxes catches it as a drawing
    // failure.
    b.SStage.Caption = m.gStageAbbrevs.at(m.gClassStage(p, c));
    b.Ages.Caption = AgesCaption(m.gClassStartAge(p, c), m.gClassEndAge(p, c));
    b.Visible = true;
    b.Class.Caption = NumberToLetters(static_cast<int16_t>(c));
    LayoutBoxLabels(b);
}

}  // namespace

void DrawBoxes() {
    Model& m = model();
    // The failure was reported where it happened; the window's resizes and
    // the later drawing passes do not repeat it.
    if (m.gDiagramDrawFailed == 1) return;
    bool rowsRemoved = false;
    try {
        // -1 asks for an automatic arrangement before drawing.
        if (m.gClassSlot(0) == -1) ArrangeBoxes();
        const int p = m.gCurPVT;
        const bool setLoc = m.gSetLocMode != 0;
        const int hi = m.gSlotClass.UBound();
        // Slots come in rows of eight, so an upper bound of 23 gives 3 rows.
        m.gCoverTypeRows = static_cast<int16_t>((hi + 1) / 8);
        int occupied = 0;
        for (int i = 0; i <= std::min(hi, m.gSlotOccupied.UBound()); ++i) occupied += m.gSlotOccupied(i);

        std::vector<int> emptyRows;
        int empty = 0;
        for (int i = 0; i <= hi; ++i) {
            ClassBoxControl& b = Box(i);
            // With no slot occupied every box is hidden and the diagram counts as one row.
            if (occupied == 0) {
                b.Visible = false;
                m.gDiagramRows = 1;
            } else {
                const int c = m.gSlotClass(i);
                const int16_t occ = m.gSlotOccupied.at(i);
                if (c > 0 && m.gClassCover.at(p, c) > 0 && occ == 1) {
                    ShowBox(m, i, c);
                    m.gClassExists.at(c) = 1;
                } else if (occ == 0) {
                    // In set-location mode empty boxes stay visible so boxes can be moved into
                    // them, and only hidden ones count towards an empty row.
                    if (!b.Visible || !setLoc) ++empty;
                    if (!setLoc) b.Visible = false;
                }
            }
            if (i % 8 == 7) {
                // A row of eight empty slots is recorded by its 1-based number and taken off
                // gDiagramRows. This is skipped in set-location mode and when locations were set
                // by hand.
                if (empty == 8 && !setLoc && m.gClassSlot(0) != 1) {
                    emptyRows.push_back(i / 8 + 1);
                    --m.gDiagramRows;
                }
                empty = 0;
            }
        }

        if (m.gDiagramRows < m.gCoverTypeRows && !setLoc) {
            rowsRemoved = true;
            // The rows are taken away one by one from what is there.
            m.gDiagramRows = m.gCoverTypeRows;
            if (occupied == 0) {
                for (int r = m.gDiagramRows; r >= 2; --r) LoadClassBoxes(static_cast<int16_t>(r));
            } else {
                // Rows are passed from the highest recorded number down.
                for (auto r = emptyRows.rbegin(); r != emptyRows.rend(); ++r) LoadClassBoxes(static_cast<int16_t>(*r));
            }
            m.gCoverTypeRows = m.gDiagramRows;
            // Hand-set locations are rearranged at once; otherwise -1 leaves the arrangement to
            // the next pass.
            if (m.gClassSlot(0) == 1)
                ArrangeBoxes();
            else
                m.gClassSlot(0) = -1;
            Diagram& d = diagram();
            if (d.Window.WindowState == FormWindowState::Normal) {
                // The new height is (rows + 1)/9 of the width, for example 2 rows at width 14400
                // give 4800.
                SetDiagramWindowSize(d.Window.Width, (m.gDiagramRows + 1) / 9.0f * d.Window.Width);
            }
        }
        if (diagram().window) diagram().window->Refresh();
    } catch (const std::exception&) {
        // A placement that failed in this pass has said so already.
        const bool reported = m.gDiagramDrawFailed == 1;
        // Set before the message: its box can bring the window a resize, and
        // with it another drawing pass.
        m.gDiagramDrawFailed = 1;
        // Only std::exception is caught here. The message names the row removal when the failure
        // came after it began.
        if (reported) return;
        if (rowsRemoved)
            MsgBox("An error occurred while drawing the boxes.\nTry re-ordering your input file and try again.\n"
                   "(Also, any errors in the succession pathways may cause this problem.)",
                   mb::OKOnly, "ERROR: Drawing Boxes");
        else
            MsgBox("An error occurred while drawing the boxes. Diagram will not be drawn.", mb::OKOnly,
                   "ERROR: Drawing Boxes");
    }
}
