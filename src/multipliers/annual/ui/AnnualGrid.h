/*
 * Shows an editor's text grid in a Qt table that Qt itself cannot edit: each Show rebuilds every
 * item from the rows, and keys that edit go to onKey, where AnnualGridKey passes them on to the
 * editor's handlers.
 */
#pragma once
// A read-only table that shows an editor's text cells (row 0 the headings)
// and hands clicks and keys to the window; the editor's logic edits the
// cells.
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/GridFit.h"

class AnnualGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit AnnualGrid(QWidget* parent = nullptr) : QTableWidget(parent) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        verticalHeader()->setVisible(false);
    }
    // Twips widths and alignments of the columns (Qt::AlignCenter or AlignRight).
    void SetColumns(const std::vector<int>& twips, const std::vector<Qt::Alignment>& align) {
        widths_ = twips;
        align_ = align;
    }
    template <std::size_t N>
    void Show(const std::vector<std::array<std::string, N>>& rows, int curRow, int curCol) {
        setColumnCount(static_cast<int>(N));
        // Grid row r becomes table row r - 1, since row 0 supplies the header labels.
        setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
        QStringList heads;
        if (!rows.empty())
            for (const auto& h : rows[0]) heads << QString::fromStdString(h);
        setHorizontalHeaderLabels(heads);
        for (int c = 0; c < static_cast<int>(N); ++c) {
            // Twips to pixels at 1440 twips per inch: 1440 twips at 96 dpi gives 96 pixels.
            if (c < static_cast<int>(widths_.size())) setColumnWidth(c, widths_[c] * logicalDpiX() / 1440);
        }
        for (std::size_t r = 1; r < rows.size(); ++r)
            for (std::size_t c = 0; c < N; ++c) {
                auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
                // Columns past the given alignments are centred.
                item->setTextAlignment(c < align_.size() ? align_[c] : Qt::AlignCenter);
                setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
            }
        WidenColumnsToText(this);
        // A current row of 0, the headings, leaves the current cell unset.
        if (curRow >= 1) setCurrentCell(curRow - 1, curCol);
    }
    std::function<void(QKeyEvent*)> onKey;

protected:
    // Delete, Backspace, Enter and any key that yields text go to onKey; arrows and other movement
    // keep the table's own handling.
    void keyPressEvent(QKeyEvent* e) override {
        if (onKey && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Return ||
                      e->key() == Qt::Key_Enter || !e->text().isEmpty())) {
            onKey(e);
            return;
        }
        QTableWidget::keyPressEvent(e);
    }

private:
    std::vector<int> widths_;
    std::vector<Qt::Alignment> align_;
};

// Routes a key to an editor's keyboard handlers.
template <class Editor>
void AnnualGridKey(Editor& ed, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Delete: ed.KeyDelete(); break;
    case Qt::Key_Backspace: ed.KeyBack(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ed.KeyEnter(); break;
    default:
        // Characters outside ASCII are dropped; the rest reach TypeChar one at a time.
        for (QChar ch : e->text())
            if (ch.unicode() < 128) ed.TypeChar(static_cast<char>(ch.unicode()));
    }
}
