/*
 * Turns live objects back into scene-format JSON by walking the transform tree depth first.
 * WriteObject and WriteSceneFile each build one WriteContext and pass it to Write, which calls
 * itself for the children, so one set of lookups serves the whole tree. Field values come from the
 * schema of the component's type, and the context gives the field writers an object's path and
 * prefab file.
 */
#include "engine/content/scene_writer.h"

#include "engine/content/component_schema.h"
#include "engine/content/content_files.h"
#include "engine/content/prefab_library.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine::content {

namespace {

using OJson = nlohmann::ordered_json;

WriteContext MakeContext() {
    WriteContext ctx;
    ctx.pathOf = [](const GameObject& g) -> std::optional<std::string> { return g.path(); };
    // Without a current engine, or a PrefabLibrary in it, prefabOf answers nullopt and the write
    // goes on.
    PrefabLibrary* lib = Engine::HasCurrent() ? Engine::Current().FindSystem<PrefabLibrary>() : nullptr;
    ctx.prefabOf = [lib](const GameObject& g) -> std::optional<std::string> {
        return lib ? lib->FileOf(g) : std::nullopt;
    };
    return ctx;
}

OJson Write(const GameObject& object, WriteContext& ctx) {
    const Transform& t = object.transform();
    const Vector3 p = t.localPosition(), s = t.localScale();
    const Quaternion q = t.localRotation();
    OJson j;
    j["name"] = object.name;
    j["layer"] = object.layer();
    j["active"] = object.activeSelf();
    j["transform"] = {{"position", {p.x, p.y, p.z}},
                      {"rotation", {{"quaternion", {q.x, q.y, q.z, q.w}}}},
                      {"scale", {s.x, s.y, s.z}}};
    OJson components = OJson::array();
    for (const Ref<Component>& c : object.components()) {
        const Component& component = *c;
        const ComponentSchema* schema = Schemas::Find(std::type_index(typeid(component)));
        if (!schema || !schema->info->create) continue;  // Transform, and types content cannot make
        OJson cj;
        cj["type"] = schema->name();
        // Written only when off: a missing key means enabled, or a type without the flag.
        if (c->hasEnabledFlag() && !c->enabled()) cj["enabled"] = false;
        OJson fields = OJson::object();
        // The field's writer makes the value; dumping and parsing it turns it into the ordered
        // JSON used here.
        for (const FieldInfo& f : schema->fields) fields[f.name] = OJson::parse(f.write(*c, ctx).dump());
        cj["fields"] = fields;
        components.push_back(cj);
    }
    j["components"] = components;
    OJson children = OJson::array();
    // Children nest inside their parent in t.children() order; an object without any gets an empty
    // array.
    for (Transform* child : t.children()) children.push_back(Write(child->gameObject(), ctx));
    j["children"] = children;
    return j;
}

}  // namespace

OJson WriteObject(const GameObject& object) {
    WriteContext ctx = MakeContext();
    return Write(object, ctx);
}

OJson WriteSceneFile(const Scene& scene) {
    WriteContext ctx = MakeContext();
    OJson doc;
    doc["format"] = "orbdance-scene";
    doc["version"] = kFormatVersion;
    OJson objects = OJson::array();
    for (auto& root : scene.GetRootGameObjects()) objects.push_back(Write(*root, ctx));
    doc["objects"] = objects;
    return doc;
}

}  // namespace engine::content
