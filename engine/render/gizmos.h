#pragma once
// Editor-only debug shapes. While no debug overlay has turned collection on (see
// GizmoRecorder), every call returns after one branch and records nothing.
#include "engine/core/math.h"
#include "engine/render/gizmo_command.h"

namespace engine {

class GizmoRecorder;

class Gizmos {
public:
    // Colour of the shapes drawn next; reset to white for each drawing pass.
    static inline Color color = Color::White();

    static bool collecting() { return recorder_ != nullptr; }

    static void DrawLine(const Vector3& from, const Vector3& to) {
        if (recorder_) Record({GizmoCommand::Kind::Line, from, to, 0, color});
    }
    static void DrawRay(const Vector3& from, const Vector3& direction) {
        if (recorder_) Record({GizmoCommand::Kind::Line, from, from + direction, 0, color});
    }
    static void DrawSphere(const Vector3& center, float radius) {
        if (recorder_) Record({GizmoCommand::Kind::Sphere, center, {0, 0, 0}, radius, color});
    }
    static void DrawWireSphere(const Vector3& center, float radius) {
        if (recorder_) Record({GizmoCommand::Kind::WireSphere, center, {0, 0, 0}, radius, color});
    }
    static void DrawCube(const Vector3& center, const Vector3& size) {
        if (recorder_) Record({GizmoCommand::Kind::Cube, center, size, 0, color});
    }
    static void DrawWireCube(const Vector3& center, const Vector3& size) {
        if (recorder_) Record({GizmoCommand::Kind::WireCube, center, size, 0, color});
    }

private:
    friend class GizmoRecorder;
    static void Record(const GizmoCommand& command);
    // The collecting recorder of the current context, or null.
    static inline GizmoRecorder* recorder_ = nullptr;
};

}  // namespace engine
