/*
 * Sizes the canvas tree to the screen and lists what to draw. Refresh, run on enable and each
 * update, computes a scale, writes it to the transform and hands a changed size to Relayout, while
 * nested canvases leave all of this to their root. The draw-order functions walk the object tree
 * or the registry on each call and cache nothing, so they reflect the current active and enabled
 * state.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine {
namespace {

// The search starts at the parent, so a canvas never finds itself. It accepts a disabled canvas
// too: a nested canvas does not become a root when the one above it is switched off.
Canvas* ParentCanvas(const GameObject& object) {
    for (GameObject* p = object.parentObject(); p; p = p->parentObject())
        if (auto c = p->GetComponent<Canvas>()) return c.get();
    return nullptr;
}

void CollectGraphics(const GameObject& object, bool isRoot, std::vector<Graphic*>& out) {
    // Checking only the object's own flag is enough, since the walk gets here only through active
    // parents and GraphicsInDrawOrder has already checked the starting canvas.
    if (!object.activeSelf()) return;
    if (!isRoot)
        if (auto nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    object.ForEachComponent<Graphic>([&](Graphic& g) {
        if (g.isActiveAndEnabled() && g.rectTransform()) out.push_back(&g);
    });
    // Children come after the object's own graphics, so they are drawn over their parent, and
    // later siblings over earlier ones.
    for (Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), false, out);
}

}  // namespace

Canvas::~Canvas() = default;

bool Canvas::isRootCanvas() const {
    return ParentCanvas(gameObject()) == nullptr;
}

Canvas& Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    while (Canvas* up = ParentCanvas(root->gameObject())) root = up;
    return *root;
}

void Canvas::Validate() const {
    const auto where = [&] { return " of the canvas on " + gameObject().DescribeForLog(); };
    // The comparisons are negated so that NaN, which fails every comparison, is rejected as well;
    // infinity passes them and needs the isfinite tests.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
        !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y))
        throw std::invalid_argument("referenceResolution" + where() + " must be positive");
    if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1))
        throw std::invalid_argument("matchWidthOrHeight" + where() + " must be within [0, 1]");
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor))
        throw std::invalid_argument("scaleFactor" + where() + " must be positive");
}

float Canvas::ComputeScaleFactor(Vector2 screenSize) const {
    Validate();
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
    const float byWidth = screenSize.x / referenceResolution.x,
                byHeight = screenSize.y / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
    // Blending logarithms makes opposite ratios cancel out. With reference 1080 x 1920, screen
    // 2160 x 960 and match 0.5, w is 1 and h is -1, so the scale is 2^0 = 1, where a plain average
    // of 2 and 0.5 would give 1.25.
    const float w = std::log2(screenSize.x / referenceResolution.x);
    const float h = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2((1.f - matchWidthOrHeight) * w + matchWidthOrHeight * h);
}

void Canvas::Refresh() {
    // A nested canvas returns before anything is written, so its own size and scale are not
    // updated while it is nested.
    if (!isRootCanvas()) return;
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float s = ComputeScaleFactor(screen);
    const Vector2 newSize = screen / s;
    // The first run starts from the reference size so that the comparison below notices a
    // different screen. With the default settings a 1080 x 2400 screen gives s = 1 and newSize
    // 1080 x 2400, which differs from 1080 x 1920 and triggers Relayout. In constant pixel size
    // the two are equal at first, so nothing is moved.
    if (!sized_) {
        // Authored layout belongs to the reference resolution.
        if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize)
            size_ = referenceResolution;
        else
            size_ = newSize;
        sized_ = true;
    }
    currentScale_ = s;
    Transform& t = transform();
    // Set only when different: setting marks the whole UI below as moved, every frame.
    if (t.position() != Vector3(0)) t.SetPosition(Vector3(0));
    if (t.rotation() != IdentityRotation()) t.SetRotation(IdentityRotation());
    if (t.localScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
    if (newSize != size_) Relayout(newSize);
    // Done on every refresh, so other anchors, pivot or size set on the canvas's own rectangle do
    // not last. Zero anchors and pivot match the bottom-left screen origin.
    if (auto own = GetComponent<RectTransform>()) {
        own->anchorMin = own->anchorMax = own->pivot = Vector2(0);
        own->sizeDelta = size_;
    }
}

void Canvas::Relayout(Vector2 newSize) {
    auto own = GetComponent<RectTransform>();
    // All positions are read before size_ or the canvas's own rectangle changes and are written
    // back afterwards; reading them later would measure against the new size. The canvas's own
    // rectangle is left out because its size is set directly.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    gameObject().VisitSubtree(true, [&](const GameObject& g) {
        for (auto& rt : g.GetComponents<RectTransform>())
            if (rt != own) kept.emplace_back(rt.get(), rt->anchoredPosition());
        return true;
    });
    size_ = newSize;
    if (own) own->sizeDelta = size_;
    for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(out);
    return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
    out.clear();
    if (isActiveAndEnabled()) CollectGraphics(gameObject(), true, out);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    RootCanvasesInDrawOrder(out);
    return out;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    // Nested canvases are skipped because their graphics are already collected through their root.
    UIRegistry::Current().canvases.ForEach([&](Canvas& c) {
        if (c.isActiveAndEnabled() && c.isRootCanvas()) out.push_back(&c);
    });
    // A stable insertion sort: a few canvases, and no merge buffer to allocate.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::OnEnable() {
    UIRegistry::Current().canvases.Add(*this);
    Refresh();
}

void Canvas::OnDisable() {
    UIRegistry::Current().canvases.Remove(*this);
}

void Canvas::Update() {
    Refresh();
}

}  // namespace engine
