/*
 * Builds game objects from the JSON of scenes, prefabs and parts. Build handles one object
 * description and passes it to BuildPlain or, for a prefab, to BuildInstance, which builds the
 * prefab's file and lays the instance's own values over it; BuildPart adds a whole list of
 * objects. They share ctx_, whose file, path and scope must match the JSON being read and are put
 * back afterwards, and prefabStack_, which finds cycles. Mistakes are recorded and building goes
 * on where it can. Resolve must run last, once the objects that references point to exist.
 */
#include "engine/content/object_builder.h"

#include <algorithm>
#include <string_view>

#include "engine/content/component_schema.h"
#include "engine/content/field_codec.h"
#include "engine/content/prefab_parameters.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine::content {

using Json = nlohmann::json;

namespace {

// One lookup without a key string made for it; null when the object has no such key.
const Json* ObjectBuilderMember(const Json& spec, std::string_view key) {
    // The pointer leads into `spec` and is good only as long as that document is.
    const auto it = spec.find(key);
    return it == spec.end() ? nullptr : &*it;
}

}  // namespace

// Reports each unknown key at its own path. The callers here ignore the result and read on, so a
// misspelt key costs a problem but not the object.
bool ObjectBuilder::CheckKeys(const Json& spec, std::initializer_list<const char*> allowed) {
    bool ok = true;
    for (auto& item : spec.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&key](const char* k) { return key == k; })) {
            ReadContext::Segment seg(ctx_, key);
            ctx_.Problem("unknown key '" + ShortForMessage(key) + "'");
            ok = false;
        }
    }
    return ok;
}

GameObject* ObjectBuilder::Build(const Json& spec, Transform* parent) {
    if (!spec.is_object()) {
        ctx_.Problem("expected an object description, got " + JsonTypeName(spec));
        return nullptr;
    }
    // depth_ counts the Build calls now open, which bounds the recursion through nested children.
    // A prefab whose root is another prefab doesn't pass through here; the cycle check in
    // BuildPrefab ends that chain.
    if (depth_ >= kMaximumObjectNesting) {
        ctx_.Problem("nesting deeper than " + std::to_string(kMaximumObjectNesting));
        return nullptr;
    }
    // Build returns a single object, while a part may give several or none, so includes are left
    // to the code that reads object lists.
    if (spec.contains("include")) {
        ctx_.Problem("a part is included only in the object list of a scene or of a part");
        return nullptr;
    }
    ++depth_;
    // Lowers the depth again on each way out, exceptions included.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    return spec.contains("prefab") ? BuildInstance(spec, parent) : BuildPlain(spec, parent, false);
}

GameObject* ObjectBuilder::BuildPlain(const Json& spec, Transform* parent, bool prefabRoot) {
    CheckKeys(spec, {"name", "layer", "active", "transform", "components", "children"});
    std::string name;
    // A missing name is a problem, but the object is still made with an empty one, so mistakes in
    // its components and children are found in the same pass.
    if (!spec.contains("name")) {
        ctx_.Problem("an object needs a \"name\"");
    } else {
        ReadContext::Segment seg(ctx_, "name");
        FieldCodec<std::string>::Read(spec["name"], name, ctx_);
    }
    GameObject& object = *GameObject::Create(name, parent);
    // Resolve starts a reference's path at its scope root if it has one, and otherwise among the
    // scene's roots. A prefab's root becomes the scope for what is read below it, and the outer
    // scope returns at the end, so nested prefabs each get their own.
    GameObject* outerScope = ctx_.scopeRoot;
    if (prefabRoot) ctx_.scopeRoot = &object;
    ReadCommon(spec, object);
    if (const Json* componentsValue = ObjectBuilderMember(spec, "components")) {
        ReadContext::Segment seg(ctx_, "components");
        ReadComponents(*componentsValue, object);
    }
    if (const Json* childrenValue = ObjectBuilderMember(spec, "children")) {
        ReadContext::Segment seg(ctx_, "children");
        const Json& children = *childrenValue;
        if (!children.is_array()) {
            ctx_.Problem("expected a list of objects");
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                ReadContext::Segment item(ctx_, i);
                Build(children[i], &object.transform());
            }
        }
    }
    ctx_.scopeRoot = outerScope;
    return &object;
}

// Builds the root object of a prefab file under `parent`. `parameters` may be null; otherwise
// `parametersPath` says where in the current file those values stand, for reporting mistakes in
// them. Returns null after recording a problem.
GameObject* ObjectBuilder::BuildPrefab(const std::string& prefabFile, Transform* parent,
                                       const Json* parameters, const std::string& parametersPath) {
    // The stack holds the prefabs and parts being built right now, outermost first. If a.json uses
    // b.json and that uses a.json again, the message reads "cyclic prefab: a.json -> b.json ->
    // a.json". Using a prefab twice side by side is fine, since it is popped in between.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabFile) != prefabStack_.end()) {
        std::string chain;
        for (auto& p : prefabStack_) chain += p + " -> ";
        ctx_.Problem("cyclic prefab: " + chain + prefabFile);
        return nullptr;
    }
    auto doc = files_.Read(prefabFile, ctx_);
    if (!doc) return nullptr;
    // Switched only after the read, so a file that can't be read is reported at the place that
    // names it. From here on, problems belong to the prefab file and paths start afresh at its
    // top.
    const std::string outerFile = ctx_.file;
    const std::string outerPath = ctx_.path;
    ctx_.file = prefabFile;
    ctx_.path.clear();
    GameObject* root = nullptr;
    if (ContentFiles::CheckHeader(*doc, "orbdance-prefab", {"root", "parameters"}, ctx_)) {
        if (!doc->contains("root")) {
            ctx_.Problem("a prefab needs a \"root\" object");
        } else {
            prefabStack_.push_back(prefabFile);
            const std::optional<Json> filled =
                WithParameters(*doc, "root", parameters, outerFile, parametersPath);
            ReadContext::Segment seg(ctx_, "root");
            // Refers either to the filled-in copy or to the shared document itself, so `filled`
            // and `doc` must both live until the root is built.
            const Json& rootSpec = filled ? *filled : (*doc)["root"];
            if (!rootSpec.is_object())
                ctx_.Problem("expected an object description");
            else if (rootSpec.contains("prefab"))
                root = BuildInstance(rootSpec, parent, true);  // a prefab made of another prefab
            else
                root = BuildPlain(rootSpec, parent, true);
            prefabStack_.pop_back();
        }
    }
    ctx_.file = outerFile;
    ctx_.path = outerPath;
    return root;
}

// Returns doc[key] with parameters put in, or nullopt, upon which the callers use the document's
// own value. `doc` must contain `key`, because looking up a missing key in a const document is
// undefined.
std::optional<Json> ObjectBuilder::WithParameters(const Json& doc, const char* key, const Json* given,
                                                  const std::string& givenFile,
                                                  const std::string& givenPath) {
    ParameterValues values = ReadParameterDeclarations(doc, ctx_);
    if (given) {
        const std::string file = ctx_.file, path = ctx_.path;
        // Declarations belong to the prefab or part, but the given values were written by its
        // user. The context moves to the user's file and path while they are applied, so a wrong
        // value is reported where it can be corrected, and then moves back.
        ctx_.file = givenFile;
        ctx_.path = givenPath;
        ApplyParameterValues(*given, file, values, ctx_);
        ctx_.file = file;
        ctx_.path = path;
    }
    ReadContext::Segment seg(ctx_, key);
    return SubstituteParameters(doc[key], values, ctx_);
}

// Builds the objects of an included part and appends them to `roots`. `spec` must have an
// "include" key, which callers check first. When the part file can't be read or would include
// itself, `roots` is left as it was.
void ObjectBuilder::BuildPart(const Json& spec, std::vector<GameObject*>& roots) {
    CheckKeys(spec, {"include", "parameters", "overrides"});
    std::string partFile;
    {
        ReadContext::Segment seg(ctx_, "include");
        if (!FieldCodec<std::string>::Read(spec["include"], partFile, ctx_)) return;
        if (std::find(prefabStack_.begin(), prefabStack_.end(), partFile) != prefabStack_.end()) {
            std::string chain;
            for (auto& p : prefabStack_) chain += p + " -> ";
            ctx_.Problem("cyclic include: " + chain + partFile);
            return;
        }
    }
    std::shared_ptr<const Json> doc;
    {
        ReadContext::Segment seg(ctx_, "include");
        doc = files_.Read(partFile, ctx_);
    }
    if (!doc) return;
    const Json* parameters = nullptr;
    const auto given = spec.find("parameters");
    if (given != spec.end()) parameters = &*given;
    const std::string outerFile = ctx_.file;
    const std::string outerPath = ctx_.path;
    ctx_.file = partFile;
    ctx_.path.clear();
    // Kept apart from `roots` so that this include's overrides search its own objects, not
    // same-named ones from earlier in the scene.
    std::vector<GameObject*> built;
    if (ContentFiles::CheckHeader(*doc, "orbdance-part", {"objects", "parameters"}, ctx_)) {
        prefabStack_.push_back(partFile);
        const std::optional<Json> filled =
            doc->contains("objects")
                ? WithParameters(*doc, "objects", parameters, outerFile, outerPath + "/parameters")
                : std::nullopt;
        ReadContext::Segment seg(ctx_, "objects");
        // A part without "objects" simply adds nothing. The list is static because `objects` is a
        // reference and needs something lasting to refer to.
        static const Json kNoObjects = Json::array();
        const Json& objects = filled ? *filled : doc->contains("objects") ? (*doc)["objects"] : kNoObjects;
        if (!objects.is_array()) {
            ctx_.Problem("expected a list of objects");
        } else {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                ReadContext::Segment item(ctx_, i);
                // A nested include adds to the same list, so overrides on the outer include reach
                // the inner part's objects as well.
                if (objects[i].is_object() && objects[i].contains("include"))
                    BuildPart(objects[i], built);
                else if (GameObject* g = Build(objects[i], nullptr))
                    built.push_back(g);
            }
        }
        prefabStack_.pop_back();
    }
    ctx_.file = outerFile;
    ctx_.path = outerPath;
    // Overrides stand in the including file, so they are read after its file and path are back in
    // the context.
    if (const auto overrides = spec.find("overrides"); overrides != spec.end()) {
        ReadContext::Segment seg(ctx_, "overrides");
        // A path starts at the name of one of the part's objects, as a scene's references do.
        auto find = [&built](const std::string& path) -> Transform* {
            // "Menu/Panel/Title" is split into the object name "Menu" and the rest, "Panel/Title",
            // which is looked up below it. Without a slash the whole path is the name.
            const auto slash = path.find('/');
            const std::string first = path.substr(0, slash);
            for (GameObject* root : built) {
                if (root->name != first) continue;
                if (slash == std::string::npos) return &root->transform();
                // Several objects may share a name; the search moves on until one of them has the
                // rest of the path.
                if (Transform* t = root->transform().Find(path.substr(slash + 1)).TryGet()) return t;
            }
            return nullptr;
        };
        ApplyOverrides(*overrides, find, "part");
    }
    roots.insert(roots.end(), built.begin(), built.end());
}

// Builds the prefab first and then applies the instance's values in a fixed order: name, common
// values, overrides, added components, added children. Overrides therefore can't address the
// objects listed in this instance's own "children". With `prefabRoot` the instance is itself the
// root of another prefab.
GameObject* ObjectBuilder::BuildInstance(const Json& spec, Transform* parent, bool prefabRoot) {
    CheckKeys(spec, {"prefab", "name", "layer", "active", "transform", "parameters", "overrides",
                     "components", "children"});
    std::string prefabFile;
    {
        ReadContext::Segment seg(ctx_, "prefab");
        if (!FieldCodec<std::string>::Read(spec["prefab"], prefabFile, ctx_)) return nullptr;
    }
    GameObject* root;
    {
        const auto parameters = spec.find("parameters");
        // Taken before the "prefab" segment opens, so an instance at /objects/3 gives
        // /objects/3/parameters and not /objects/3/prefab/parameters.
        const std::string parametersPath = ctx_.path + "/parameters";
        ReadContext::Segment seg(ctx_, "prefab");
        root = BuildPrefab(prefabFile, parent, parameters == spec.end() ? nullptr : &*parameters,
                           parametersPath);
    }
    if (!root) return nullptr;
    // BuildPrefab has already put the surrounding scope back, so references in a plain instance's
    // values belong to the scene or prefab that placed it. If the instance is a prefab's root,
    // that root is the scope instead.
    GameObject* outerScope = ctx_.scopeRoot;
    if (prefabRoot) ctx_.scopeRoot = root;
    if (spec.contains("name")) {
        ReadContext::Segment seg(ctx_, "name");
        FieldCodec<std::string>::Read(spec["name"], root->name, ctx_);
    }
    ReadCommon(spec, *root);
    if (spec.contains("overrides")) {
        ReadContext::Segment seg(ctx_, "overrides");
        GameObject& instanceRoot = *root;
        ApplyOverrides(
            spec["overrides"],
            [&instanceRoot](const std::string& path) {
                // The empty path means the instance's own root.
                return path.empty() ? &instanceRoot.transform()
                                    : instanceRoot.transform().Find(path).TryGet();
            },
            "prefab");
    }
    if (spec.contains("components")) {
        ReadContext::Segment seg(ctx_, "components");
        ReadComponents(spec["components"], *root);
    }
    if (spec.contains("children")) {
        ReadContext::Segment seg(ctx_, "children");
        const Json& children = spec["children"];
        if (!children.is_array())
            ctx_.Problem("expected a list of objects");
        else
            for (std::size_t i = 0; i < children.size(); ++i) {
                ReadContext::Segment item(ctx_, i);
                Build(children[i], &root->transform());
            }
    }
    ctx_.scopeRoot = outerScope;
    return root;
}

// Applies the values that plain objects, prefab instances and overrides have in common. A key that
// is absent or can't be read changes nothing, so an instance keeps what its prefab set.
void ObjectBuilder::ReadCommon(const Json& spec, GameObject& object) {
    if (const Json* layerValue = ObjectBuilderMember(spec, "layer")) {
        ReadContext::Segment seg(ctx_, "layer");
        int layer = 0;
        if (FieldCodec<int>::Read(*layerValue, layer, ctx_)) {
            if (layer < 0 || layer > 31)
                ctx_.Problem("layer " + std::to_string(layer) + " is outside 0..31");
            else
                object.SetLayer(layer);
        }
    }
    if (const Json* activeValue = ObjectBuilderMember(spec, "active")) {
        ReadContext::Segment seg(ctx_, "active");
        bool active = true;
        if (FieldCodec<bool>::Read(*activeValue, active, ctx_)) object.SetActive(active);
    }
    if (const Json* transformValue = ObjectBuilderMember(spec, "transform")) {
        ReadContext::Segment seg(ctx_, "transform");
        ReadTransform(*transformValue, object);
    }
}

// Position, rotation and scale are independent and local to the parent: giving only "position"
// leaves the other two as they were.
void ObjectBuilder::ReadTransform(const Json& spec, GameObject& object) {
    if (!spec.is_object()) {
        ctx_.Problem("expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    CheckKeys(spec, {"position", "rotation", "scale"});
    Transform& t = object.transform();
    if (const Json* positionValue = ObjectBuilderMember(spec, "position")) {
        ReadContext::Segment seg(ctx_, "position");
        Vector3 p;
        if (FieldCodec<Vector3>::Read(*positionValue, p, ctx_)) t.SetLocalPosition(p);
    }
    if (const Json* rotationValue = ObjectBuilderMember(spec, "rotation")) {
        ReadContext::Segment seg(ctx_, "rotation");
        Quaternion q;
        if (FieldCodec<Quaternion>::Read(*rotationValue, q, ctx_)) t.SetLocalRotation(q);
    }
    if (const Json* scaleValue = ObjectBuilderMember(spec, "scale")) {
        ReadContext::Segment seg(ctx_, "scale");
        const Json& s = *scaleValue;
        // Scale may be a single number instead of a vector.
        if (s.is_number()) {
            t.SetLocalScale(Vector3(s.get<float>()));
        } else {
            Vector3 v;
            if (FieldCodec<Vector3>::Read(s, v, ctx_)) t.SetLocalScale(v);
        }
    }
}

// Adds components to those the object already has. A faulty entry is reported and skipped, and the
// rest of the list is still read.
void ObjectBuilder::ReadComponents(const Json& list, GameObject& object) {
    if (!list.is_array()) {
        ctx_.Problem("expected a list of components");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Segment item(ctx_, i);
        const Json& spec = list[i];
        if (!spec.is_object()) {
            ctx_.Problem("expected a component {\"type\": ...}");
            continue;
        }
        CheckKeys(spec, {"type", "enabled", "fields"});
        const Json* typeValue = ObjectBuilderMember(spec, "type");
        if (!typeValue || !typeValue->is_string()) {
            ctx_.Problem("a component needs a \"type\" name");
            continue;
        }
        const std::string& type = typeValue->get_ref<const std::string&>();
        const ComponentSchema* schema = Schemas::Find(type);
        // A type may be registered and still have no way to create it; the message tells that
        // apart from an unknown name.
        if (!schema || !schema->info->create) {
            ReadContext::Segment seg(ctx_, "type");
            ctx_.Problem(schema ? "component type '" + type + "' cannot be added from content"
                                : "unknown component type '" + ShortForMessage(type) + "'");
            continue;
        }
        std::unique_ptr<Component> made = schema->info->create();
        Component& component = *made;
        if (const Json* enabledValue = ObjectBuilderMember(spec, "enabled")) {
            ReadContext::Segment seg(ctx_, "enabled");
            bool enabled = true;
            if (FieldCodec<bool>::Read(*enabledValue, enabled, ctx_)) component.SetEnabled(enabled);
        }
        if (const Json* fieldsValue = ObjectBuilderMember(spec, "fields")) {
            ReadContext::Segment seg(ctx_, "fields");
            ReadFields(*fieldsValue, component, type);
        }
        // Attached only after its enabled state and fields are set, so the object receives a
        // component that already holds its content values. A bad field doesn't stop it from being
        // added.
        object.AddComponentInstance(std::move(made));
    }
}

// Sets the fields named in `fields`; others keep their present values. `typeName` must be the
// component's real type, because the field functions cast to the type they were registered for.
void ObjectBuilder::ReadFields(const Json& fields, Component& component, const std::string& typeName) {
    if (!fields.is_object()) {
        ctx_.Problem("expected an object of field values");
        return;
    }
    const ComponentSchema* schema = Schemas::Find(typeName);
    // The JSON library keeps keys sorted, so fields are set in key order and not as written in the
    // file: "minValue" comes before "value". This matters for properties whose setter depends on
    // another field.
    for (auto& [key, value] : fields.items()) {
        ReadContext::Segment seg(ctx_, key);
        const FieldInfo* field = schema ? schema->Find(key) : nullptr;
        if (!field) {
            ctx_.Problem("unknown field '" + ShortForMessage(key) + "' of " + typeName);
            continue;
        }
        field->read(component, value, ctx_);
    }
}

// Applies a list of changes to objects that are already built, in list order, so the later of two
// changes to one value wins. `find` turns a path into a target, or null if there is none; `owner`
// is just the word used in messages.
void ObjectBuilder::ApplyOverrides(const Json& list,
                                   const std::function<Transform*(const std::string&)>& find,
                                   const std::string& owner) {
    if (!list.is_array()) {
        ctx_.Problem("expected a list of overrides");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Segment item(ctx_, i);
        const Json& o = list[i];
        if (!o.is_object()) {
            ctx_.Problem("expected an override {\"path\": ...}");
            continue;
        }
        CheckKeys(o, {"path", "component", "fields", "name", "layer", "active", "transform", "components",
                      "children"});
        // Without a "path" the empty path is looked up, which for a prefab instance is its root.
        std::string path;
        if (o.contains("path")) {
            ReadContext::Segment seg(ctx_, "path");
            if (!FieldCodec<std::string>::Read(o["path"], path, ctx_)) continue;
        }
        // Looked up afresh for each entry, with the names as they are now: after an override
        // renames one of a part's top objects, later entries must use the new name.
        Transform* target = find(path);
        if (!target) {
            ReadContext::Segment seg(ctx_, "path");
            ctx_.Problem("the " + owner + " has no object at '" + path + "'");
            continue;
        }
        GameObject& object = target->gameObject();
        if (o.contains("name")) {
            ReadContext::Segment seg(ctx_, "name");
            FieldCodec<std::string>::Read(o["name"], object.name, ctx_);
        }
        ReadCommon(o, object);
        // Comes before the "component" lookup below, so one entry can add a component and then set
        // fields on it.
        if (o.contains("components")) {
            ReadContext::Segment seg(ctx_, "components");
            ReadComponents(o["components"], object);
        }
        if (o.contains("children")) {
            ReadContext::Segment seg(ctx_, "children");
            const Json& children = o["children"];
            if (!children.is_array())
                ctx_.Problem("expected a list of objects");
            else
                for (std::size_t c = 0; c < children.size(); ++c) {
                    ReadContext::Segment child(ctx_, c);
                    Build(children[c], &object.transform());
                }
        }
        if (o.contains("fields") && !o.contains("component")) {
            ctx_.Problem("field overrides need a \"component\" type");
            continue;
        }
        if (o.contains("component")) {
            ReadContext::Segment seg(ctx_, "component");
            if (!o["component"].is_string()) {
                ctx_.Problem("expected a component type name");
                continue;
            }
            const std::string type = o["component"].get<std::string>();
            Component* c = FindComponentByName(object, type);
            if (!c) {
                ctx_.Problem("object '" + object.path() + "' of the " + owner + " has no " + type +
                             " component");
                continue;
            }
            if (o.contains("fields")) {
                ReadContext::Segment fseg(ctx_, "fields");
                // The override may name a registered base type, so the fields are looked up under
                // the component's actual type.
                ReadFields(o["fields"], *c, c->typeName());
            }
        }
    }
}

// Connects the references collected while building, now that objects described later in the files
// exist too. Returns the ones that failed, each with the file and path where it was written, and
// leaves those fields unassigned.
std::vector<ContentProblem> ObjectBuilder::Resolve(const std::vector<GameObject*>& sceneRoots) {
    std::vector<ContentProblem> unresolved;
    for (PendingReference& ref : ctx_.references) {
        Transform* target = nullptr;
        if (ref.scopeRoot) {
            target = ref.objectPath.empty() ? &ref.scopeRoot->transform()
                                            : ref.scopeRoot->transform().Find(ref.objectPath).TryGet();
        } else {
            // Without a scope the path starts at a scene root: "Canvas/Score" looks for "Score"
            // below the roots named "Canvas", going on to the next one of that name if the first
            // lacks it.
            const auto slash = ref.objectPath.find('/');
            const std::string first = ref.objectPath.substr(0, slash);
            for (GameObject* root : sceneRoots) {
                if (root->name != first) continue;
                target = slash == std::string::npos
                             ? &root->transform()
                             : root->transform().Find(ref.objectPath.substr(slash + 1)).TryGet();
                if (target) break;
            }
        }
        if (!target) {
            unresolved.push_back({ref.file, ref.jsonPath, "no object at '" + ref.objectPath + "'"});
            continue;
        }
        // The object was found but may still not fit the reference; assign then returns the
        // reason.
        if (auto err = ref.assign(target->gameObject())) unresolved.push_back({ref.file, ref.jsonPath, *err});
    }
    // Emptied so that a later Resolve on this builder doesn't assign these again.
    ctx_.references.clear();
    return unresolved;
}

}  // namespace engine::content
