#pragma once
// What the passes of the GL render server share about the frame being drawn: its size, the
// camera (view-projection and basis), the outline width and what was drawn so far. The
// server fills it at BeginFrame; passes read it and add to the counts.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render_server.h"

namespace engine::gl {

struct FrameCounts {
    int meshDraws = 0;
    long long triangles = 0;  // sent to the rasteriser, the picked outline faces included, before culling
    int particles = 0;
    int uiItems = 0;
    int glyphs = 0;
    int gizmos = 0;
};

struct FrameState {
    FrameInfo info;
    std::uint64_t number = 0;  // frames begun by this server, for cache ages
    Matrix4 viewProj{1.f};
    Vector3 cameraPos{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    float outlineScale = 0;     // world width of an outline per unit of distance
    bool pickHullFaces = true;  // GlRenderServerOptions::pickHullFaces
    FrameCounts counts;
    // Hand-over to the rasteriser in pieces (GlRenderServerOptions::handOverTriangles): the
    // piece size, 0 for none, and what was sent since the last hand-over.
    long long handOverTriangles = 0;
    long long sentSinceHandOver = 0;

    // Starts the next frame: camera from the frame's matrices, counts cleared. Outlines of
    // `outlinePixels` at a 960-pixel-high screen keep their pixel size at any distance.
    void Begin(const FrameInfo& frame, float outlinePixels);
};

}  // namespace engine::gl
