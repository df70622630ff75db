/*
 * Builds the modal dialog that picks the disturbance types for one feedback variable, as a tree of
 * groups and their types beside a list. The CLCFDistEditor holds all the state: the constructor
 * loads it with the variable names, activates it for the chosen variable, then copies its grid
 * into tree items that carry their editor row number. A double click on a tree item or a list
 * entry hands that row or index to the editor and rebuilds the list from its lstDist. OK lets the
 * editor commit before the dialog accepts; Cancel only rejects.
 */
#include "multipliers/landscape/ui/frmLCFDist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

frmLCFDist::frmLCFDist(int variable, const std::string& useName, const std::vector<std::string>& variableNames,
                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Choose which disturbances to assign"));
    ed_.Form_Load(variableNames);
    ed_.Form_Activate(variable, useName);

    grid_ = new QTreeWidget(this);
    grid_->setObjectName(QStringLiteral("gridDist"));
    grid_->setColumnCount(3);
    grid_->setHeaderLabels({QStringLiteral("Dist. Group"), QStringLiteral("Dist. Type"), QStringLiteral("LCF")});
    // Each grid row of the editor becomes a tree item; the row number rides along.
    QTreeWidgetItem* group = nullptr;
    // Editor row 0 is not shown. A type row met before any group row becomes a top-level item,
    // because group is still null.
    for (int r = 1; r < ed_.grid.Rows(); ++r) {
        const auto& row = ed_.grid.rows[static_cast<std::size_t>(r)];
        QTreeWidgetItem* item = nullptr;
        if (row.group || !group) {
            item = new QTreeWidgetItem(grid_);
            group = item;
        } else {
            item = new QTreeWidgetItem(group);
        }
        for (int c = 0; c < 3; ++c) item->setText(c, Q(row.cells[static_cast<std::size_t>(c)]));
        QFont f = item->font(0);
        f.setBold(row.group);
        item->setFont(0, f);
        QFont it = item->font(2);
        it.setItalic(!row.group);
        item->setFont(2, it);
        // The editor row rides in UserRole because tree positions do not match grid rows once
        // types nest under groups.
        item->setData(0, Qt::UserRole, r);
    }
    // Starts collapsed, so only group rows show until one is opened.
    grid_->collapseAll();
    grid_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(grid_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        ed_.GridDblClick(item->data(0, Qt::UserRole).toInt());
        FillList();
    });

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstDist"));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        ed_.ListDblClick(list_->currentRow());
        FillList();
    });
    FillList();

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    connect(ok, &QPushButton::clicked, this, [this] {
        ed_.cmdOK_Click();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* labRow = new QLabel(QString::number(variable), this);
    labRow->setObjectName(QStringLiteral("labRow"));
    auto* labUse = new QLabel(Q(useName), this);
    labUse->setObjectName(QStringLiteral("labUse"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Currently assigning for:"), this));
    top->addWidget(labUse, 1);
    top->addWidget(labRow);
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 3);
    middle->addWidget(list_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(middle, 1);
    lay->addLayout(buttons);
    resize(620, 420);
}

void frmLCFDist::FillList() {
    // The list is rebuilt whole after each editor action; each entry's second value is kept in
    // UserRole.
    list_->clear();
    for (const auto& item : ed_.lstDist) {
        auto* li = new QListWidgetItem(Q(item.first), list_);
        li->setData(Qt::UserRole, item.second);
    }
}

bool ShowLCFDistDialog(QWidget* parent, int variable, const std::string& useName,
                       const std::vector<std::string>& variableNames) {
    frmLCFDist dlg(variable, useName, variableNames, parent);
    // True only when OK accepted; Cancel or closing the window gives false.
    return dlg.exec() == QDialog::Accepted;
}
