/*
 * One lazily built Diagram holds all diagram state, reached through diagram(). Its installed
 * window, host and metrics pointers survive ResetDiagram. diagramHost falls back to a host with
 * no-op answers, and MakeDiagramWindow gives nullptr until a factory is set, so layout and drawing
 * run headless. MeasureLabel uses the installed metrics or a fixed per-character estimate. Box and
 * BoxExists guard access to the box vector by the Loaded flag.
 */
#include "diagram/DiagramState.h"

#include "platform/kelvo_error.h"

namespace {
IDiagramHost gNoHost;
std::function<IDiagramWindow*()> gFactory;

Diagram& Instance() {
    static Diagram d;
    return d;
}
}  // namespace

RGBColour QBColor(int index) {
    static constexpr RGBColour palette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // An index outside 0 to 15 raises error 5.
    if (index < 0 || index > 15) throw KelvoError(5, "QBColor", "Invalid procedure call or argument");
    return palette[index];
}

Diagram::Diagram() {
    gRowGapY.Redim(0);
    gColumnX.Redim(9);
    gLaneY.Redim(0, 9);
    gLaneX.Redim(9, 9);
    gBoxLanePos.Redim(4, 0, 7);
    gLaneMapA.Redim(9, 9, 0);
    gLaneMapB.Redim(0, 9, 9);
    gBoxLanes.Redim(4, 0, 7);
    // Box 0 always exists.
    Boxes.resize(1);
    Boxes[0].Loaded = true;
}

Diagram& diagram() { return Instance(); }

void ResetDiagram() {
    Diagram& d = Instance();
    IDiagramWindow* w = d.window;
    IDiagramHost* h = d.host;
    const ILabelMetrics* m = d.metrics;
    // Assigning a fresh Diagram resets every field, so the three pointers are saved and put back.
    d = Diagram();
    d.window = w;
    d.host = h;
    d.metrics = m;
}

IDiagramHost& diagramHost() { return Instance().host ? *Instance().host : gNoHost; }
void SetDiagramHost(IDiagramHost* h) { Instance().host = h; }
void SetLabelMetrics(const ILabelMetrics* m) { Instance().metrics = m; }
void SetDiagramWindow(IDiagramWindow* w) { Instance().window = w; }
void SetDiagramWindowFactory(std::function<IDiagramWindow*()> factory) { gFactory = std::move(factory); }
IDiagramWindow* MakeDiagramWindow() { return gFactory ? gFactory() : nullptr; }

void MeasureLabel(LabelKind kind, const std::string& caption, int32_t& width, int32_t& height) {
    if (const ILabelMetrics* m = Instance().metrics) {
        m->Measure(kind, caption, width, height);
        return;
    }
    // Bold 8.25 point text is about 110 twips a character and 195 high;
    // the 9.75 point letters about 135 and 240.
    const int32_t n = static_cast<int32_t>(caption.size());
    if (kind == LabelKind::ClassLetters) {
        width = n * 135 + 30;
        height = 240;
    } else {
        width = n * 110 + 30;
        height = 195;
    }
}

bool BoxExists(int index) {
    const Diagram& d = Instance();
    // A slot counts only inside the vector and with Loaded set.
    return index >= 0 && index < static_cast<int>(d.Boxes.size()) && d.Boxes[index].Loaded;
}

ClassBoxControl& Box(int index) {
    if (!BoxExists(index)) throw KelvoError(340, "SPD", "Control array element '" + std::to_string(index) + "' doesn't exist");
    return Instance().Boxes[index];
}
