#include "game/dance/limb_symbol.h"

namespace {

using Shape = LimbSymbolPart::Shape;
using Ink = LimbSymbolPart::Ink;

LimbSymbolPart Part(Shape shape, float x0, float y0, float x1, float y1, Ink ink = Ink::Light) {
    return {shape, ink, engine::Rect::MinMax({x0, y0}, {x1, y1})};
}

// Drawn as the right limbs: their inner side, thumb and big toe, is on the screen's left.
std::vector<LimbSymbolPart> Hand() {
    return {Part(Shape::Ellipse, 0.26f, 0.f, 0.88f, 0.62f),   // palm
            Part(Shape::Ellipse, 0.27f, 0.36f, 0.45f, 0.9f),  // fingers
            Part(Shape::Ellipse, 0.43f, 0.4f, 0.61f, 1.f),
            Part(Shape::Ellipse, 0.59f, 0.38f, 0.77f, 0.94f),
            Part(Shape::Ellipse, 0.74f, 0.3f, 0.9f, 0.8f),
            Part(Shape::Ellipse, 0.f, 0.2f, 0.42f, 0.46f)};  // thumb
}

std::vector<LimbSymbolPart> Foot() {
    return {
        Part(Shape::Ellipse, 0.3f, 0.f, 0.72f, 0.5f),    // heel
        Part(Shape::Ellipse, 0.2f, 0.22f, 0.82f, 0.8f),  // ball of the foot
        Part(Shape::Ellipse, 0.14f, 0.7f, 0.42f, 1.f),   // big toe
        Part(Shape::Ellipse, 0.42f, 0.74f, 0.57f, 0.93f), Part(Shape::Ellipse, 0.56f, 0.71f, 0.69f, 0.88f),
        Part(Shape::Ellipse, 0.68f, 0.66f, 0.8f, 0.82f),  Part(Shape::Ellipse, 0.77f, 0.6f, 0.88f, 0.75f)};
}

std::vector<LimbSymbolPart> Shorts() {
    // The gap between the legs is wider than the two dark edges that meet in it.
    return {Part(Shape::Rectangle, 0.02f, 0.5f, 0.98f, 0.9f),    // waist and seat
            Part(Shape::Rectangle, 0.02f, 0.04f, 0.38f, 0.56f),  // legs
            Part(Shape::Rectangle, 0.62f, 0.04f, 0.98f, 0.56f)};
}

std::vector<LimbSymbolPart> Eye() {
    return {Part(Shape::Ellipse, 0.f, 0.2f, 1.f, 0.8f),
            Part(Shape::Ellipse, 0.26f, 0.26f, 0.74f, 0.74f, Ink::Dark),  // pupil
            Part(Shape::Ellipse, 0.5f, 0.5f, 0.64f, 0.64f)};              // glint
}

std::vector<LimbSymbolPart> Mirrored(std::vector<LimbSymbolPart> parts) {
    for (auto& p : parts)
        p.box = engine::Rect::MinMax({1.f - p.box.xMax(), p.box.yMin()}, {1.f - p.box.xMin(), p.box.yMax()});
    return parts;
}

}  // namespace

std::vector<LimbSymbolPart> LimbSymbolParts(Limb limb) {
    switch (limb) {
        case Limb::LeftHand:
            return Mirrored(Hand());
        case Limb::RightHand:
            return Hand();
        case Limb::LeftFoot:
            return Mirrored(Foot());
        case Limb::RightFoot:
            return Foot();
        case Limb::Hips:
            return Shorts();
        case Limb::Gaze:
            return Eye();
    }
    return {};
}
