// The grid of slots, the rows of boxes, the arrangement of the classes in
// the slots and the box and lane geometry.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model/Model.h"
#include "core/model/CodeLookups.h"
#include "core/model/RunSettings.h"
#include "diagram/Diagram.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace {

// Maintains the diagram grid, in which row r holds the eight box slots (r-1)*8 to (r-1)*8+7, and
// decides which class goes in which slot. ArrangeBoxes fills gSlotClass, gSlotOccupied and
// gClassSlot either from known positions or through AutoPlacer. Rows are added and removed through
// LoadClassBoxes, which keeps gDiagramRows, gLaneRows and gMaxSlot in step. PlaceBoxes then turns
// the row and column counts into box sizes, gap positions, lane coordinates and attachment points
// for the line routing, so the rows must be settled before it runs.
void ExtendSlotTables(Model& m) {
    m.gSlotClass.RedimPreserve(m.gMaxSlot);
    m.gSlotOccupied.RedimPreserve(m.gMaxSlot);
}

// A slot outside the table counts as free.
bool SlotOccupied(const Model& m, int s) { return m.gSlotOccupied.InRange(s) && m.gSlotOccupied(s) == 1; }

void MakeReady(ClassBoxControl& b) {
    b.Visible = false;
    for (BoxLabel* l : {&b.Class, &b.CoverType, &b.SStage, &b.Ages}) {
        l->Visible = true;
        l->Caption.clear();
    }
}

void AppendRow(Model& m, Diagram& d) {
    const int newRow = m.gDiagramRows + 1;
    // Rows hidden rather than reset during a redraw form a reserve range; reusing the row at
    // either end shrinks the range, and an emptied range resets to 0, with no new boxes loaded.
    if (d.ReserveLow > 0 && newRow >= d.ReserveLow && newRow <= d.ReserveHigh) {
        if (newRow == d.ReserveLow)
            ++d.ReserveLow;
        else if (newRow == d.ReserveHigh)
            --d.ReserveHigh;
        if (d.ReserveLow > d.ReserveHigh) d.ReserveLow = d.ReserveHigh = 0;
    } else {
        // Box controls for the new slots are created only if not yet loaded; slot 0 is skipped and
        // the first row loads only slots 1 to 7, so box 0 must already exist.
        for (int i = m.gMaxSlot + 1; i <= m.gMaxSlot + 8; ++i) {
            if (i == 0) continue;
            if (m.gMaxSlot == 0 && i >= 8) break;
            if (static_cast<int>(d.Boxes.size()) <= i) d.Boxes.resize(i + 1);
            if (!d.Boxes[i].Loaded) {
                d.Boxes[i] = ClassBoxControl();
                d.Boxes[i].Loaded = true;
                ++d.BoxesCreated;
            }
        }
    }
    // Every box of the new row starts hidden with blank, visible labels, whether newly loaded or
    // reused.
    for (int i = (newRow - 1) * 8; i <= (newRow - 1) * 8 + 7; ++i) MakeReady(Box(i));
    ++m.gDiagramRows;
    m.gLaneRows = static_cast<int16_t>(m.gDiagramRows + 1);
    // E.g. going from 2 to 3 rows readies slots 16 to 23, sets gLaneRows to 4 and gMaxSlot to 23.
    m.gMaxSlot = static_cast<int16_t>(m.gDiagramRows * 8 - 1);
}

void RemoveRow(Model& m, Diagram& d, int r) {
    const int lastRow = m.gDiagramRows;
    const bool redrawing = m.gDiagramRedrawing == -1;
    // The last row's boxes are hidden or reset whatever r is, because the loop below shifts the
    // classes of the rows after r up by one; slot 0 is never touched.
    for (int i = std::max(1, m.gMaxSlot - 7); i <= m.gMaxSlot; ++i) {
        if (!BoxExists(i)) continue;
        ClassBoxControl& b = d.Boxes[i];
        if (redrawing) {
            b.Visible = false;
            for (BoxLabel* l : {&b.Class, &b.CoverType, &b.SStage, &b.Ages}) {
                l->Visible = false;
                l->Caption.clear();
            }
        } else {
            b = ClassBoxControl();
        }
    }
    // During a redraw the hidden row joins the reserve range for AppendRow to reuse; otherwise the
    // reserve shrinks from whichever end matches the removed row.
    if (redrawing) {
        if (d.ReserveLow == 0 || lastRow < d.ReserveLow) d.ReserveLow = static_cast<int16_t>(lastRow);
        if (lastRow > d.ReserveHigh) d.ReserveHigh = static_cast<int16_t>(lastRow);
    } else if (d.ReserveLow > 0) {
        if (lastRow == d.ReserveLow)
            ++d.ReserveLow;
        else if (lastRow == d.ReserveHigh)
            --d.ReserveHigh;
        if (d.ReserveLow > d.ReserveHigh) d.ReserveLow = d.ReserveHigh = 0;
    }

    const int last = std::min<int>(m.gMaxSlot, m.gSlotClass.UBound());
    // j starts at the first slot of row r+1, and each class moves eight slots back, one row up,
    // over row r; e.g. removing row 2 of 3 moves slots 16 to 23 to 8 to 15, with gClassSlot
    // updated.
    for (int j = r * 8; j <= last; ++j) {
        const int16_t c = m.gSlotClass(j);
        if (c <= 0) continue;
        m.gSlotClass(j - 8) = c;
        if (m.gSlotOccupied.InRange(j)) {
            if (m.gSlotOccupied.InRange(j - 8)) m.gSlotOccupied(j - 8) = m.gSlotOccupied(j);
            m.gSlotOccupied(j) = 0;
        }
        if (c <= MaxClassSlots) m.gClassSlot(c) = static_cast<int16_t>(j - 8);
        m.gSlotClass(j) = 0;
    }

    --m.gDiagramRows;
    m.gLaneRows = static_cast<int16_t>(m.gDiagramRows + 1);
    m.gMaxSlot = static_cast<int16_t>(m.gDiagramRows * 8 - 1);
}

// The working data of one automatic placement.
class AutoPlacer {
public:
    // Works on the current PVT and at most MaxClassSlots classes; rowCount_ counts the boxes
    // placed in each row during this run.
    AutoPlacer(Model& m, int16_t oldColumns) : m_(m), oldColumns_(oldColumns) {
        N_ = std::min<int>(m.gNumClasses, MaxClassSlots);
        p_ = m.gCurPVT;
        placed_.assign(N_ + 1, false);
        rowCount_.assign(DiagramRows + 2, 0);
    }

    // Chains go first so each successor chain starts at the left of a fresh row, and leftovers
    // follow. Empty rows are removed before PlaceBoxes recomputes the geometry. gClassSlot(0) is
    // set to 0, the value ArrangeBoxes reads as no stored layout.
    void Run() {
        const int startRows = m_.gDiagramRows;
        Chains();
        Leftovers();
        RemoveEmptyRows();
        m_.gClassSlot(0) = 0;
        if (m_.gDiagramRows != startRows || m_.gDiagramColumns != oldColumns_) PlaceBoxes();
    }

private:
    enum class Kind { First, Later };

    bool Exists(int c) const { return m_.gClassCover.InRange(p_, c) && m_.gClassCover(p_, c) > 0; }
    int Succ(int c) const { return m_.gDetSuccessor(c); }
    int Pred(int c) const { return m_.gDetPredecessor(c); }
    bool Placed(int c) const { return c >= 0 && c <= N_ && placed_[c]; }

    void Place(int c) {
        // Leaving placed_ false here is how Chains detects a full grid.
        if (slot_ < 0 || slot_ > m_.gMaxSlot) return;  // no slot left
        if (col_ > m_.gDiagramColumns) m_.gDiagramColumns = static_cast<int16_t>(col_);
        m_.gClassSlot(c) = static_cast<int16_t>(slot_);
        m_.gSlotClass(slot_) = static_cast<int16_t>(c);
        m_.gSlotOccupied(slot_) = 1;
        placed_[c] = true;
        ++rowCount_[row_];
    }

    void OpenRow() {
        ++row_;
        col_ = 1;
        // Past DiagramRows no row is opened; placement switches to limit mode and searches free
        // slots in the existing grid.
        if (row_ > DiagramRows) {
            ReachLimit();
            return;
        }
        if (row_ > m_.gDiagramRows) {
            LoadClassBoxes(static_cast<int16_t>(m_.gDiagramRows + 1));
            ExtendSlotTables(m_);
        }
    }

    void ReachLimit() {
        if (!runSettings().gBatchRunning)
            MsgBox("Too many rows. Remaining classes will be placed in available slots.", mb::OKOnly, kProgramTitle);
        row_ = DiagramRows;
        limit_ = true;
    }

    int LowestFree() const {
        for (int s = 0; s <= m_.gMaxSlot; ++s)
            if (!SlotOccupied(m_, s)) return s;
        return -1;
    }

    // The column follows the slot taken even when that slot was free, so
    // that gDiagramColumns covers every box and none lies off the canvas.
    void LimitSlot(Kind kind) {
        // slot_ starts at -1, so the first step lands on slot 0.
        if (slot_ < m_.gMaxSlot) ++slot_;
        if (!SlotOccupied(m_, slot_)) {
            col_ = SlotColumn(slot_);
            return;
        }
        // A first box takes the lowest free slot anywhere and moves row and column there. A later
        // box takes the next free slot after the current one, wrapping to the lowest free. A
        // result of -1 means the grid is full, and Place then does nothing.
        if (kind == Kind::First) {
            slot_ = LowestFree();
            if (slot_ >= 0) {
                row_ = SlotRow(slot_);
                col_ = SlotColumn(slot_);
            }
            return;
        }
        int s = slot_ + 1;
        while (s <= m_.gMaxSlot && SlotOccupied(m_, s)) ++s;
        slot_ = s <= m_.gMaxSlot ? s : LowestFree();
        if (slot_ >= 0) col_ = SlotColumn(slot_);
    }

    // The slot of a chain's first box or of a leftover class.
    void FirstSlot(bool chainStart) {
        if (!limit_) {
            OpenRow();
            if (!limit_) {
                slot_ = SlotOf(row_, col_);
                return;
            }
            // On reaching the limit while starting a chain, the search restarts before slot 0.
            if (chainStart) slot_ = -1;
        }
        LimitSlot(Kind::First);
    }

    // The slot of the next box: one column on, a new row past column 8.
    void NextSlot(Kind kind) {
        if (!limit_) {
            ++col_;
            if (col_ > 8) {
                OpenRow();
                if (limit_) {
                    LimitSlot(kind);
                    return;
                }
            }
            slot_ = SlotOf(row_, col_);
            return;
        }
        LimitSlot(kind);
    }

    void Chains() {
        for (;;) {
            int first = 0;
            // A remaining class with a successor shows that chains remain; the chain starts at the
            // first unplaced class from there on that has a successor and no predecessor. If no
            // such class exists, chain placement stops and the rest are left to Leftovers.
            for (int c = 1; c <= N_; ++c)
                if (Exists(c) && !placed_[c] && Succ(c) > 0) {
                    first = c;
                    break;
                }
            if (first == 0) return;
            int start = 0;
            for (int c = first; c <= N_; ++c)
                if (!placed_[c] && Pred(c) == 0 && Succ(c) > 0) {
                    start = c;
                    break;
                }
            if (start == 0) return;

            FirstSlot(true);
            Place(start);
            if (!placed_[start]) return;  // the grid is full
            int last = start;
            // The chain is followed while the successor is an unplaced class in range and not the
            // class itself, so it ends at a missing or already placed successor.
            for (int next = Succ(last); next > 0 && next <= N_ && next != last && !placed_[next];
                 next = Succ(last)) {
                NextSlot(Kind::Later);
                Place(next);
                if (!placed_[next]) return;
                last = next;
            }
            SingleBox(last);
        }
    }

    // A chain that put one box alone in a new row moves that box next to
    // its successor's box, giving the row back when it moves up.
    void SingleBox(int last) {
        // Only a lone box outside row 1 is moved, and only when its successor is a class in range.
        if (rowCount_[row_] != 1 || row_ == 1) return;
        const int succ = Succ(last);
        if (succ <= 0 || succ > MaxClassSlots) return;
        const int s = m_.gClassSlot(succ);
        const int rS = SlotRow(s);
        int kS = SlotColumn(s);
        // kS is one column left of the successor's box, but not below 1, so the moved box sits
        // just before the successor.
        if (kS > 1) --kS;
        // Rows are tried at growing distance from the successor's row, above before below, and
        // only rows before the current one; e.g. a successor in row 2 and a lone box in row 4 give
        // n = 2: rows 1 and 3 are tried, then rows 0 and 4 fail.
        const int n = std::max(row_ - rS, rS - 1);
        int targetRow = 0, targetCol = 0;
        for (int dist = 1; dist <= n && targetRow == 0; ++dist) {
            for (int cand : {rS - dist, rS + dist}) {
                const bool ok = cand == rS - dist ? (cand > 0 && cand != row_)
                                                  : (cand < row_ && cand < m_.gDiagramRows);
                if (!ok) continue;
                auto freeAt = [&](int k) { return k >= 1 && k <= 8 && !SlotOccupied(m_, SlotOf(cand, k)); };
                // Column kS is chosen when kS-1, kS and kS+1 are all free, else kS+1 when kS and
                // kS+1 are free, else kS-1 when kS-1 and kS are free; columns outside 1..8 count
                // as occupied.
                const bool anyBox = (kS - 1 >= 1 && !freeAt(kS - 1)) || !freeAt(kS) || !freeAt(kS + 1);
                int col = 0;
                if (!anyBox)
                    col = kS;
                else if (freeAt(kS) && freeAt(kS + 1))
                    col = kS + 1;
                else if (freeAt(kS - 1) && freeAt(kS))
                    col = kS - 1;
                if (col == 0) continue;
                targetRow = cand;
                targetCol = col;
                break;
            }
        }
        // With no suitable row the box stays in its own row and moves to column kS.
        if (targetRow == 0) {
            targetRow = row_;
            targetCol = kS;
        }
        const int from = m_.gClassSlot(last);
        m_.gSlotClass(from) = 0;
        m_.gSlotOccupied(from) = 0;
        const int to = SlotOf(targetRow, targetCol);
        m_.gClassSlot(last) = static_cast<int16_t>(to);
        m_.gSlotClass(to) = static_cast<int16_t>(last);
        m_.gSlotOccupied(to) = 1;
        if (targetCol > m_.gDiagramColumns) m_.gDiagramColumns = static_cast<int16_t>(targetCol);
        // Moving up empties the current row, so row_ steps back and the next chain's OpenRow
        // reuses it; RemoveEmptyRows drops it if it stays empty.
        if (targetRow < row_) {
            rowCount_[row_] = 0;
            ++rowCount_[targetRow];
            --row_;
        }
    }

    void Leftovers() {
        // Column 8 makes the first NextSlot open a new row, so, below the row limit, leftovers do
        // not share the last chain's row.
        col_ = 8;
        for (int c = 1; c <= N_; ++c) {
            if (!Exists(c) || placed_[c]) continue;
            NextSlot(Kind::First);
            Place(c);
        }
    }

    void RemoveEmptyRows() {
        // Rows are checked from the bottom, so removing one, which shifts the later rows up,
        // leaves the rows still to be checked untouched; row 1 is always kept.
        for (int r = m_.gDiagramRows; r >= 2; --r) {
            if (r <= DiagramRows && rowCount_[r] != 0) continue;
            LoadClassBoxes(static_cast<int16_t>(r));
            m_.gSlotClass.RedimPreserve(m_.gMaxSlot);
            m_.gSlotOccupied.RedimPreserve(m_.gMaxSlot);
        }
    }

    Model& m_;
    int16_t oldColumns_;
    int N_ = 0, p_ = 1;
    std::vector<bool> placed_;
    std::vector<int> rowCount_;
    int row_ = 0, col_ = 0, slot_ = -1;
    bool limit_ = false;
};

}  // namespace

// Orders indices from the middle outward, alternating down and up: n=9 gives 5, 4, 6, 3, 7, 2, 8,
// 1, 9 for j = 1 to 9, and n=7 gives 4, 3, 5, 2, 6, 1, 7.
int LaneOrder(int n, int j) {
    int l = n / 2 + 1;
    for (int i = 2; i <= j; ++i) l += (i - 1) * ((i - 1) % 2 ? -1 : 1);
    return l;
}

void ClearDiagram() {
    Model& m = model();
    // Does nothing unless a diagram is loaded; then it clears the successor, predecessor and slot
    // data of every class and unloads the boxes.
    if (m.gDiagramLoaded != 1) return;
    m.gCoverTypeRows = 0;
    m.gDiagramRows = 0;
    const int N = std::min<int>(m.gNumClasses, MaxClassSlots);
    for (int c = 1; c <= N; ++c) {
        m.gDetSuccessor(c) = 0;
        m.gDetPredecessor(c) = 0;
        m.gClassSlot(c) = 0;
    }
    m.gPVTName.clear();
    m.gMaxSlot = 0;
    UnloadDiagram(true);
    m.gDiagramLoaded = 0;
}

void SizeDiagramCanvas() {
    const Model& m = model();
    Diagram& d = diagram();
    const double R = m.gDiagramRows;
    // Height is (R+1)/9 of the window width but never below Hmin, and it is capped at the main
    // window's inner height only when Hmin fits below that height; e.g. R=3 and width 9000 give
    // 4000, raised to Hmin, about 4334.
    const double Hmin = (R + 1) * 650.0 * 1.667;
    const double F = d.Window.FrameHeight;
    double H = (R + 1) / 9.0 * d.Window.Width;
    const double M = d.Window.MainInnerHeight;
    if (H < Hmin)
        H = Hmin;
    else if (Hmin < M && H > M)
        H = M;
    else if (H > Hmin && Hmin > M)
        H = Hmin;
    d.pictHeight = static_cast<float>(H + F);
    d.pictWidth = d.Window.ScaleWidth() - d.Window.ScrollBarWidth;
}

void LoadClassBoxes(int16_t Row) {
    Model& m = model();
    // A Row past the current count appends only the next row, whatever its value; otherwise row
    // Row is removed.
    if (Row > m.gDiagramRows)
        AppendRow(m, diagram());
    else
        RemoveRow(m, diagram(), Row);
}

void ArrangeBoxes() {
    Model& m = model();
    if (m.gMaxSlot < 0) return;
    m.gSlotClass.Redim(m.gMaxSlot);
    m.gSlotOccupied.Redim(m.gMaxSlot);
    m.gClassExists.Redim(MaxClassSlots);
    const int16_t oldColumns = m.gDiagramColumns;
    m.gDiagramColumns = 0;
    // gClassSlot(0) equal to 1 flags that the classes carry stored positions; any other value
    // leads to automatic placement.
    if (m.gClassSlot(0) != 1) {
        AutoPlaceBoxes(oldColumns);
        return;
    }
    auto widen = [&](int s) {
        if (SlotColumn(s) > m.gDiagramColumns) m.gDiagramColumns = static_cast<int16_t>(SlotColumn(s));
    };
    const int N = std::min<int>(m.gNumClasses, MaxClassSlots);
    // A loaded diagram is read back from its boxes: the letters in each class caption are
    // converted to the class number for that slot.
    if (m.gDiagramLoaded == 1) {
        for (int i = 0; i <= m.gMaxSlot; ++i) {
            const std::string& letters = Box(i).Class.Caption;
            if (letters.empty()) continue;
            m.gSlotClass(i) = LettersToNumber(letters);
            if (m.gSlotClass(i) > 0) {
                m.gSlotOccupied(i) = 1;
                widen(i);
            }
        }
    } else {
        // A stored location beyond the grid is taken as no location.
        auto stored = [&](int c) {
            const int v = m.gClassSlot(c);
            return v > 0 && v <= MaxClassSlots ? v : 0;
        };
        int largest = 0;
        for (int c = 1; c <= N; ++c) largest = std::max(largest, stored(c));
        // Stored locations are one-based slot numbers; e.g. a largest of 20 needs (20-1)/8+1 = 3
        // rows, slots 0 to 23, and class c goes to slot v-1.
        const int rows = largest > 0 ? (largest - 1) / 8 + 1 : 0;
        while (m.gDiagramRows < rows) LoadClassBoxes(static_cast<int16_t>(m.gDiagramRows + 1));
        ExtendSlotTables(m);
        for (int c = 1; c <= N; ++c) {
            const int v = stored(c);
            if (v == 0) {
                if (m.gClassSlot(c) > 0) m.gClassSlot(c) = 0;
                continue;
            }
            const int s = v - 1;
            m.gSlotClass(s) = static_cast<int16_t>(c);
            m.gSlotOccupied(s) = 1;
            m.gClassSlot(c) = static_cast<int16_t>(s);
            widen(s);
        }
    }
    // PlaceBoxes runs here only for a changed column count, not when rows alone were added.
    if (m.gDiagramColumns != oldColumns) PlaceBoxes();
}

void AutoPlaceBoxes(int16_t OldColumns) {
    AutoPlacer placer(model(), OldColumns);
    placer.Run();
}

void PlaceBoxes() {
    Model& m = model();
    Diagram& d = diagram();
    try {
        const int R = m.gDiagramRows;
        const int K = m.gDiagramColumns;
        // The slot and lane-row counts are recomputed from the row count before the geometry
        // tables are resized to match.
        m.gMaxSlot = static_cast<int16_t>(R * 8 - 1);
        m.gLaneRows = static_cast<int16_t>(R + 1);
        d.gLaneY.Redim(m.gLaneRows, 9);
        d.gRowGapY.Redim(m.gLaneRows);
        d.gBoxLanePos.Redim(4, m.gMaxSlot, 7);

        SizeDiagramCanvas();

        // E.g. pictHeight 5000 and R=3 give B of about 882, clamped to 850; the row gap A is then
        // (5000-2550)/4 = 612.5, so rows start at 612 and 2074.
        float B = d.pictHeight / (0.667f + 1.667f * R);
        B = std::clamp(B, 650.0f, 850.0f);
        d.BoxSize = B;
        const float A = (d.pictHeight - R * B) / (R + 1);
        const float D = (d.pictWidth - K * B) / (K + 1);

        d.gRowGapY(1) = static_cast<int32_t>(std::floor(A));
        // gRowGapY(r) is the top of row r and the lower edge of gap r above it; entry R+1 is the
        // lower edge of the gap below the last row.
        for (int r = 2; r <= R + 1; ++r) d.gRowGapY(r) = d.gRowGapY(r - 1) + static_cast<int32_t>(std::floor(A + B));
        d.gColumnX(1) = static_cast<int32_t>(std::floor(D));
        for (int k = 2; k <= K + 1; ++k) d.gColumnX(k) = d.gColumnX(k - 1) + static_cast<int32_t>(std::floor(D + B));

        const int32_t size = static_cast<int32_t>(std::floor(B));
        for (int r = 1; r <= R; ++r)
            for (int k = 1; k <= 8; ++k) {
                ClassBoxControl& b = Box(SlotOf(r, k));
                b.Height = b.Width = size;
                b.Top = d.gRowGapY(r);
                b.Left = d.gColumnX(k);
            }

        // Lane j lies LaneOrder(9,j) tenths of the gap above the row top or left of the column, so
        // lane 1 is the gap's middle and the others alternate outward between 0.1 and 0.9 of the
        // gap.
        for (int j = 1; j <= 9; ++j) {
            const int l = LaneOrder(9, j);
            for (int r = 1; r <= R + 1; ++r) d.gLaneY(r, j) = d.gRowGapY(r) - l * A / 10;
            for (int k = 1; k <= 9; ++k) d.gLaneX(k, j) = d.gColumnX(k) - l * D / 10;
        }

        for (int s = 0; s <= m.gMaxSlot; ++s) {
            const ClassBoxControl& b = Box(s);
            for (int j = 1; j <= 7; ++j) {
                // Attachment points sit LaneOrder(7,j) ninths of the box size along the edge, from
                // B/9 to 7B/9, with point 1 at 4B/9; top and bottom sides share x values, and left
                // and right sides share y values.
                const float off = LaneOrder(7, j) * B / 9;
                const int32_t x = static_cast<int32_t>(std::lrint(b.Left + off));
                const int32_t y = static_cast<int32_t>(std::lrint(b.Top + off));
                d.gBoxLanePos(1, s, j) = x;
                d.gBoxLanePos(3, s, j) = x;
                d.gBoxLanePos(2, s, j) = y;
                d.gBoxLanePos(4, s, j) = y;
            }
        }
    } catch (const std::exception&) {
        // A failure with gMaxSlot 0 is reported as an empty class list; in either case
        // gDiagramDrawFailed is set.
        if (m.gMaxSlot == 0)
            MsgBox("ERROR: Number of classes = 0.  Please check your PVT file for errors.\n\n"
                   "Note that any files which were successfully read in are still in memory and it may "
                   "be possible to save the information to a file.",
                   mb::OKOnly, "ERROR");
        else
            MsgBox("An error occurred while placing the boxes. Diagram will not be drawn.", mb::OKOnly, "ERROR");
        m.gDiagramDrawFailed = 1;
    }
}
