/*
 * Tells the content system how to read and write cameras, mesh renderers, animators and particle
 * systems by property name. Each entry pairs a name with a getter and a setter, or with a member
 * directly. Values that content writes in another form are converted on the way: meshes as a
 * PrimitiveType, controllers by name, number ranges as Vector2 and bursts as Vector4. The particle
 * setters store what they get without checks, so a bad value shows up only when
 * ParticleSystem::Play validates the settings.
 */
#include "engine/render/render_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controllers.h"
#include "engine/render/camera.h"
#include "engine/render/materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

namespace {

// Content gives a renderer a primitive shape and a colour; the colour goes to the
// renderer's own material so that renderers sharing a material can differ.
PrimitiveType MeshType(const MeshRenderer& r) {
    // Compares pointers, which works because PrimitiveMeshes::Get returns the same mesh for a type
    // on each call; an equal mesh built elsewhere does not match.
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                            PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad})
        if (r.mesh == PrimitiveMeshes::Get(t)) return t;
    // Reached for a null mesh or one that is no built-in shape; both are reported as Box.
    return PrimitiveType::Box;
}

// Ranges are written [min, max] in content.
Vector2 RangeOf(const ParticleRange& r) {
    // x is the minimum and y the maximum; RangeFrom reads them back the same way, and the two have
    // to stay in step.
    return {r.min, r.max};
}

ParticleRange RangeFrom(Vector2 v) {
    return {v.x, v.y};
}

// A burst is [time, count, cycles, repeatInterval].
std::vector<Vector4> BurstsOf(const ParticleSystem& p) {
    std::vector<Vector4> out;
    // count and cycles travel as floats, which hold whole numbers exactly up to 16,777,216.
    for (const ParticleBurst& b : p.emission.bursts)
        out.emplace_back(b.time, static_cast<float>(b.count), static_cast<float>(b.cycles), b.repeatInterval);
    return out;
}

void SetBursts(ParticleSystem& p, const std::vector<Vector4>& bursts) {
    // The new list replaces the old bursts; without the clear, setting it twice would double them.
    p.emission.bursts.clear();
    // The casts drop fractions: [1, 30.9, 3, 0.5] becomes 30 particles at 1 s, 1.5 s and 2 s.
    for (const Vector4& b : bursts)
        p.emission.bursts.push_back({b.x, static_cast<int>(b.y), static_cast<int>(b.z), b.w});
}

// Flattens the nested modules into one list of names. Their settings need getter and setter pairs
// because C++ has no member pointer that reaches through main, emission or shape;
// useAutoRandomSeed and randomSeed sit on the class itself and register as plain fields.
void RegisterParticleSystem() {
    content::RegisterEnum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    content::RegisterEnum<ParticleShapeType>("ParticleShapeType",
                                             {{"Cone", ParticleShapeType::Cone},
                                              {"Sphere", ParticleShapeType::Sphere},
                                              {"Hemisphere", ParticleShapeType::Hemisphere}});
    using P = ParticleSystem;
    // Number ranges travel as one Vector2, while the colour range is split into startColorMin and
    // startColorMax, each a full Color.
    content::Register<P>("ParticleSystem")
        .Property<float>(
            "duration", [](const P& p) { return p.main.duration; },
            [](P& p, float v) { p.main.duration = v; })
        .Property<bool>(
            "loop", [](const P& p) { return p.main.loop; }, [](P& p, bool v) { p.main.loop = v; })
        .Property<bool>(
            "playOnAwake", [](const P& p) { return p.main.playOnAwake; },
            [](P& p, bool v) { p.main.playOnAwake = v; })
        .Property<Vector2>(
            "startLifetime", [](const P& p) { return RangeOf(p.main.startLifetime); },
            [](P& p, Vector2 v) { p.main.startLifetime = RangeFrom(v); })
        .Property<Vector2>(
            "startSpeed", [](const P& p) { return RangeOf(p.main.startSpeed); },
            [](P& p, Vector2 v) { p.main.startSpeed = RangeFrom(v); })
        .Property<Vector2>(
            "startSize", [](const P& p) { return RangeOf(p.main.startSize); },
            [](P& p, Vector2 v) { p.main.startSize = RangeFrom(v); })
        .Property<Color>(
            "startColorMin", [](const P& p) { return p.main.startColor.min; },
            [](P& p, Color c) { p.main.startColor.min = c; })
        .Property<Color>(
            "startColorMax", [](const P& p) { return p.main.startColor.max; },
            [](P& p, Color c) { p.main.startColor.max = c; })
        .Property<float>(
            "gravityModifier", [](const P& p) { return p.main.gravityModifier; },
            [](P& p, float v) { p.main.gravityModifier = v; })
        .Property<ParticleSimulationSpace>(
            "simulationSpace", [](const P& p) { return p.main.simulationSpace; },
            [](P& p, ParticleSimulationSpace v) { p.main.simulationSpace = v; })
        .Property<float>(
            "simulationSpeed", [](const P& p) { return p.main.simulationSpeed; },
            [](P& p, float v) { p.main.simulationSpeed = v; })
        .Property<int>(
            "maxParticles", [](const P& p) { return p.main.maxParticles; },
            [](P& p, int v) { p.main.maxParticles = v; })
        .Property<bool>(
            "emissionEnabled", [](const P& p) { return p.emission.enabled; },
            [](P& p, bool v) { p.emission.enabled = v; })
        .Property<float>(
            "rateOverTime", [](const P& p) { return p.emission.rateOverTime; },
            [](P& p, float v) { p.emission.rateOverTime = v; })
        .Property<std::vector<Vector4>>("bursts", &BurstsOf, &SetBursts)
        .Property<bool>(
            "shapeEnabled", [](const P& p) { return p.shape.enabled; },
            [](P& p, bool v) { p.shape.enabled = v; })
        .Property<ParticleShapeType>(
            "shapeType", [](const P& p) { return p.shape.shapeType; },
            [](P& p, ParticleShapeType v) { p.shape.shapeType = v; })
        .Property<float>(
            "shapeAngle", [](const P& p) { return p.shape.angle; }, [](P& p, float v) { p.shape.angle = v; })
        .Property<float>(
            "shapeRadius", [](const P& p) { return p.shape.radius; },
            [](P& p, float v) { p.shape.radius = v; })
        .Field("useAutoRandomSeed", &P::useAutoRandomSeed)
        .Field("randomSeed", &P::randomSeed);
}

}  // namespace

// May be called repeatedly or from several threads: call_once runs the body for one caller and
// makes the others wait until it has finished.
void RegisterRenderContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using content::Register;
        // The same names as PrimitiveMeshes::TypeFromName accepts, without its Cube alias. A shape
        // added to PrimitiveType needs an entry here and in MeshType's list.
        content::RegisterEnum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                               {"Sphere", PrimitiveType::Sphere},
                                                               {"Capsule", PrimitiveType::Capsule},
                                                               {"Cylinder", PrimitiveType::Cylinder},
                                                               {"Plane", PrimitiveType::Plane},
                                                               {"Quad", PrimitiveType::Quad}});
        // The view angle and clip planes go through Camera's setters, unlike the plain fields, so
        // a value from content takes the same path as one set in code.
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
                    // Reads through sharedMaterial so that asking for the colour does not call
                    // material(), which the setter uses to reach the renderer's own. A renderer
                    // with no material reads as white.
                    return r.sharedMaterial() ? r.sharedMaterial()->color : Color::White();
                },
                [](MeshRenderer& r, Color c) { r.material()->color = c; });
        // The controller is named; the current context's library supplies it.
        Register<Animator>("Animator")
            .Property<std::string>(
                "controller", [](const Animator& a) { return a.hasController() ? a.controller()->name : ""; },
                [](Animator& a, std::string name) { a.SetController(AnimatorControllers::Get(name)); })
            .Field("speed", &Animator::speed)
            .Field("motionAmplitude", &Animator::motionAmplitude);
        // Kept under the same once_flag, since it registers two enums and a type of its own.
        RegisterParticleSystem();
    });
}

}  // namespace engine
