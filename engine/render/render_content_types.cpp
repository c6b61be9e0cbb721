#include "engine/render/render_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/render/camera.h"
#include "engine/render/materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

namespace {

// Content gives a renderer a primitive shape and a colour; the colour goes to the
// renderer's own material so that renderers sharing a material can differ.
PrimitiveType MeshType(const MeshRenderer& r) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                            PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad})
        if (r.mesh == PrimitiveMeshes::Get(t)) return t;
    return PrimitiveType::Box;
}

}  // namespace

void RegisterRenderContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using content::Register;
        content::RegisterEnum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                               {"Sphere", PrimitiveType::Sphere},
                                                               {"Capsule", PrimitiveType::Capsule},
                                                               {"Cylinder", PrimitiveType::Cylinder},
                                                               {"Plane", PrimitiveType::Plane},
                                                               {"Quad", PrimitiveType::Quad}});
        Register<Camera>("Camera")
            .Field("isMain", &Camera::isMain)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("cullingMask", &Camera::cullingMask)
            .Property<float>("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
            .Property<float>("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
            .Property<float>("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane);
        Register<MeshRenderer>("MeshRenderer")
            .Property<PrimitiveType>(
                "mesh", &MeshType, [](MeshRenderer& r, PrimitiveType t) { r.mesh = PrimitiveMeshes::Get(t); })
            .Property<Color>(
                "color",
                [](const MeshRenderer& r) {
                    return r.sharedMaterial() ? r.sharedMaterial()->color : Color::White();
                },
                [](MeshRenderer& r, Color c) { r.material()->color = c; });
    });
}

}  // namespace engine
