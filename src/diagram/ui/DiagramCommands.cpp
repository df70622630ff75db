/*
 * Ties the main window to the class commands and prints the diagram. A MainFormClassCommandHost,
 * made and registered by ConnectDiagramCommands, answers the commands' menu questions through
 * MainForm::Menu and opens the NewBox and Class Properties windows. It is unregistered and freed
 * when the form is destroyed. Class Properties windows are looked up or made through the form's
 * MDI children list, placed at the form's stored child position in twips, and that position is
 * then moved on for the next window. Printing lays the diagram out as a page-sized window, paints
 * each scroll position as one page, and restores the window's metrics and scroll afterwards, even
 * on failure.
 */
#include "diagram/ui/DiagramCommands.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <cmath>
#include <memory>

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "core/ui/frmTwoLists.h"
#include "diagram/ClassCommands.h"
#include "diagram/Diagram.h"
#include "diagram/ui/NewBox.h"
#include "diagram/ui/SPD.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace {

// The diagram's frame is only known when its window is an SPD; any other window, or none, gives
// nullptr.
QMdiSubWindow* DiagramSubWindow() {
    auto* spd = dynamic_cast<SPD*>(diagram().window);
    return spd ? spd->subWindow() : nullptr;
}

// Twips per screen pixel: an inch is 1440 twips, so at 96 logical dpi one pixel is 1440 / 96 = 15
// twips.
double TwipsPerPixelX(const QWidget* w) { return 1440.0 / w->logicalDpiX(); }
double TwipsPerPixelY(const QWidget* w) { return 1440.0 / w->logicalDpiY(); }

// Looks each menu entry up by name on every call; a name with no action reads as disabled and
// unchecked, and setting it does nothing.
class MainFormClassCommandHost : public IClassCommandHost {
public:
    explicit MainFormClassCommandHost(MainForm& form) : form_(form) {}

    bool MenuEnabled(const std::string& name) override {
        const QAction* a = form_.Menu(QString::fromStdString(name));
        return a && a->isEnabled();
    }
    void SetMenuEnabled(const std::string& name, bool on) override {
        if (QAction* a = form_.Menu(QString::fromStdString(name))) a->setEnabled(on);
    }
    bool MenuChecked(const std::string& name) override {
        const QAction* a = form_.Menu(QString::fromStdString(name));
        return a && a->isChecked();
    }
    void SetMenuChecked(const std::string& name, bool on) override {
        if (QAction* a = form_.Menu(QString::fromStdString(name))) a->setChecked(on);
    }
    void Beep() override { QApplication::beep(); }
    // Runs modally; nothing of the dialog is read back here.
    void ShowNewBox(int32_t mode) override {
        NewBox box(mode, &form_);
        box.exec();
    }
    void ShowClassProperties() override {
        // Also reached from a double click, outside the menus' error report.
        try {
            ShowClassPropertiesWindow(form_);
        } catch (const std::exception& e) {
            ShowError(e, "MainForm", "ShowClassProperties");
        }
    }
    // The model keeps the requested state even when the diagram has no sub-window to show it in.
    void SetDiagramWindowState(FormWindowState state) override {
        diagram().Window.WindowState = state;
        QMdiSubWindow* sub = DiagramSubWindow();
        if (!sub) return;
        switch (state) {
            case FormWindowState::Normal: sub->showNormal(); break;
            case FormWindowState::Maximized: sub->showMaximized(); break;
            case FormWindowState::Minimized: sub->showMinimized(); break;
        }
    }

private:
    MainForm& form_;
};

// Owns the host registered with SetClassCommandHost; it lives until the main form is destroyed.
std::unique_ptr<MainFormClassCommandHost> gHost;

}  // namespace

// Looks the window up by key first. A found window leaves its position in the form's child
// position in twips, taken from its sub-window frame when it has a parent. Otherwise FormType,
// FormKey and FormObject are set before AddForm is called.
QWidget* GetClassPropertiesWindow(MainForm& form, const QString& key, int16_t kind) {
    MDIChildren& children = form.gMDIChildren();
    QWidget* w = children.FormFound(key);
    if (!w) {
        children.FormType = kind;
        children.FormKey = key;
        children.FormObject = nullptr;
        w = children.AddForm();
        if (!w) {
            // No Class Properties window can be made yet: nothing is kept.
            children.RemoveForm();
            return nullptr;
        }
    } else {
        const QWidget* outer = w->parentWidget() ? w->parentWidget() : w;
        // Pixels to twips, rounded: an x of 40 px at 96 dpi stores 600.
        form.ChildPositionLeft = static_cast<int32_t>(std::lround(outer->x() * TwipsPerPixelX(&form)));
        form.ChildPositionTop = static_cast<int32_t>(std::lround(outer->y() * TwipsPerPixelY(&form)));
    }
    return w;
}

// Uses kind 1 and the selected class's caption as key. A widget with no sub-window yet is wrapped
// in one, deleted on close and moved to the stored child position turned back into pixels; either
// way it is titled, shown and made active.
void ShowClassPropertiesWindow(MainForm& form) {
    const QString caption = QString::fromStdString(ClassPropertiesCaption());
    QWidget* w = GetClassPropertiesWindow(form, caption, 1);
    if (!w) return;
    w->setWindowTitle(caption);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub) {
        sub = form.mdiArea()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->move(static_cast<int>(form.ChildPositionLeft / TwipsPerPixelX(&form)),
                  static_cast<int>(form.ChildPositionTop / TwipsPerPixelY(&form)));
    }
    sub->setWindowTitle(caption);
    sub->show();
    sub->raise();
    form.mdiArea()->setActiveSubWindow(sub);

    const QScreen* screen = form.screen();
    // Without a screen, a 1920 by 1080 rectangle is used.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const double tx = TwipsPerPixelX(&form), ty = TwipsPerPixelY(&form);
    // Sizes go to AdvanceChildPosition in twips, the same unit as the stored position it moves on
    // for the next window.
    AdvanceChildPosition(form.ChildPositionLeft, form.ChildPositionTop, s.width() * tx, s.height() * ty,
                         sub->width() * tx, sub->height() * ty);
}

// Prints through the diagram's own layout code: the window metrics are swapped for a page-sized
// window, DiagramResize lays the diagram out again, and each page is one scroll position.
int PrintDiagramPages(QPrinter& printer) {
    Diagram& d = diagram();
    const DiagramWindowMetrics saved = d.Window;
    const int16_t savedScroll = d.vscrollValue;
    // Lay the diagram out as a window the size of the page.
    const QRectF page = printer.pageLayout().paintRectPoints();
    d.Window.WindowState = FormWindowState::Normal;
    // The paint rectangle is in points and a point is 20 twips, so a 540-point wide page gives
    // 10800 twips plus the frame width, leaving an inner area exactly one page wide.
    d.Window.Width = static_cast<float>(std::floor(page.width() * 20 + d.Window.FrameWidth));
    d.Window.Height = static_cast<float>(std::floor(page.height() * 20 + d.Window.FrameHeight));
    // Shared by the success and failure paths. It ends the print look, puts back the saved metrics
    // and lays out again. It then clamps the saved scroll value to the new maximum, which may be
    // lower after the resize.
    auto restore = [&](const DiagramPrintLook* look) {
        if (look) EndDiagramPrint(*look);
        d.Window = saved;
        DiagramResize();
        DiagramScroll(std::min(savedScroll, d.vscrollMax));
        if (d.window) d.window->Refresh();
    };
    DiagramResize();
    // Taken after the page-sized resize; restore ends it on both paths.
    const DiagramPrintLook look = BeginDiagramPrint();
    int pages = 0;
    try {
        QPainter p;
        if (!p.begin(&printer)) throw KelvoError(482, "MainForm", "Printer error");
        // Printer pixels per twip: at 1200 dpi, 1200 / 1440 ≈ 0.833.
        const double s = printer.resolution() / 1440.0;
        const float viewHeight = d.Window.ScaleHeight();
        const QString name = QString::fromStdString(look.pvtName);
        const QFont legendFont = DiagramFont(LabelKind::Legend);
        for (int16_t value : PrintPageScrollValues(d.vscrollMax, d.vscrollHeight)) {
            // Only the second and later pages ask for a new page; pages counts every page begun.
            if (pages++ > 0 && !printer.newPage()) throw KelvoError(482, "MainForm", "Printer error");
            DiagramScroll(value);
            // pictTop is the picture's top after scrolling, so its negation is the first twip row
            // in view; the clip and translation put that row at the top of the page.
            const float top = -d.pictTop;
            const QRectF visible(0, top, d.pictWidth, viewHeight);
            p.save();
            p.setClipRect(QRectF(0, 0, d.pictWidth * s, viewHeight * s));
            p.translate(0, -top * s);
            // An empty bounds list turns off line culling, so every line is drawn.
            PaintDiagram(p, s, visible, {});
            p.restore();

            // The legend at the top left, the pathway set's name at the top right.
            p.setPen(Qt::black);
            p.setFont(legendFont);
            // Metrics for the printer device, so ascent, height and advance are in printer pixels
            // like the s-scaled positions.
            const QFontMetricsF fm(legendFont, &printer);
            const double y = d.DisLabelTop * s;
            p.drawText(QPointF(d.DisLabelLeft * s, y + fm.ascent()), QString::fromStdString(d.DisLabel));
            const double nameWidth = fm.horizontalAdvance(name);
            // Right-aligned, with half a line height between the name and the picture's right
            // edge.
            p.drawText(QPointF(d.pictWidth * s - nameWidth - fm.height() / 2, y + fm.ascent()), name);
        }
        if (!p.end()) throw KelvoError(482, "MainForm", "Printer error");
    } catch (...) {
        restore(&look);
        throw;
    }
    restore(&look);
    return pages;
}

// Does nothing unless the diagram form is loaded, or when the dialog is cancelled; the page count
// is not used.
void MenuPSPD_Click(MainForm& form) {
    if (!diagram().FormLoaded) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &form);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        PrintDiagramPages(printer);
    } catch (const std::exception&) {
        MsgBox("The pathway diagram could not be printed.\nCheck that the default Windows printer is exists and is active.",
               mb::OKOnly, "ERROR");
    }
}

// Call once per main form. The host is made before it is registered, and the destroyed handler
// unregisters it before freeing it, so the class commands never hold a freed host. ShowTwoLists
// captures the form by reference and is cleared in the same handler.
void ConnectDiagramCommands(MainForm& form) {
    gHost = std::make_unique<MainFormClassCommandHost>(form);
    SetClassCommandHost(gHost.get());
    QObject::connect(&form, &QObject::destroyed, [] {
        SetClassCommandHost(nullptr);
        gHost.reset();
        diagramEditors().ShowTwoLists = nullptr;
    });

    diagramEditors().ShowTwoLists = [&form](int mode) { return ShowTwoLists(&form, mode); };
    form.Connect(QStringLiteral("MenuRedraw"), [] { MenuRedraw_Click(); });
    form.Connect(QStringLiteral("MenuDiagramEditPathwaysDeterm"), [] { MenuDiagramEditPathwaysDeterm_Click(); });
    form.Connect(QStringLiteral("MenuDiagramEditPathwaysProb"), [] { MenuDiagramEditPathwaysProb_Click(); });
    form.Connect(QStringLiteral("MenuChange"), [] { MenuChange_Click(); });
    form.Connect(QStringLiteral("MenuDAdd"), [] { MenuDAdd_Click(); });
    form.Connect(QStringLiteral("MenuDCopy"), [] { MenuDCopy_Click(); });
    form.Connect(QStringLiteral("MenuDelete"), [] { MenuDelete_Click(); });
    form.Connect(QStringLiteral("MenuEdit"), [] { MenuEdit_Click(); });
    form.Connect(QStringLiteral("MenuDSetLoc"), [&form] {
        // The entry's check mark says which way the command goes; it sets
        // the mark itself, so the click's own toggle is taken back first.
        if (QAction* a = form.Menu(QStringLiteral("MenuDSetLoc"))) a->setChecked(!a->isChecked());
        MenuDSetLoc_Click();
    });
    form.Connect(QStringLiteral("MenuPSPD"), [&form] { MenuPSPD_Click(form); });
    form.Connect(QStringLiteral("mnuPopupClassProperties"), [] { mnuPopupClassProperties_Click(); });
    form.Connect(QStringLiteral("mnuPopupShowClass"), [] { mnuPopupShowClass_Click(); });
    form.Connect(QStringLiteral("mnuPopupShowAll"), [] { mnuPopupShowAll_Click(); });
    // The index says which Redisp entry was clicked; ShowClassPopup shows entry 0 over the canvas
    // and entry 1 over a box.
    form.Connect(QStringLiteral("mnuPopupRedisp(0)"), [] { mnuPopupRedisp_Click(0); });
    form.Connect(QStringLiteral("mnuPopupRedisp(1)"), [] { mnuPopupRedisp_Click(1); });
}
