/*
 * Turns build.json and project.json into a ContentProject, then turns its scenes into builders for
 * the scene manager. Problems gather in one vector owned by the caller, so a bad build list does
 * not stop the settings from being read; LoadContentProject turns a non-empty vector into an
 * exception. An entry's position in project.scenes is its build index: MakeBuildList keeps that
 * order and FindScene returns that position.
 */
#include "engine/content/content_project.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>

#include "engine/content/field_codec.h"
#include "engine/content/scene_loader.h"

namespace engine::content {

namespace {

// Runs once for the play order and once for the extra scenes, appending to the same vector, so
// names must be unique across both lists. A refused entry is left out and later ones move down an
// index, which is why the result counts only when no problem was added.
void ReadBuildEntries(const ContentFiles& files, const nlohmann::json& list, bool extra,
                      ContentProject& project, ReadContext& ctx) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Segment item(ctx, i);
        const auto& e = list[i];
        // With both keys present, a size of 2 rules out any further key: an entry with "name",
        // "file" and "extra" has size 3 and is refused.
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string() || e.size() != 2) {
            ctx.Problem("expected {\"name\": \"...\", \"file\": \"scenes/....json\"}");
            continue;
        }
        BuildListEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>(), extra};
        // A repeated name is recorded but does not end the entry, so its file is still checked in
        // the same pass.
        for (auto& other : project.scenes)
            if (other.name == entry.name) ctx.Problem("two scenes are named '" + entry.name + "'");
        // Opened after the name check, so a duplicate is reported at the entry and a path problem
        // at its "file" key.
        ReadContext::Segment fileSeg(ctx, "file");
        auto full = files.Resolve(entry.file, ctx);
        // Resolve has already recorded why a path is refused, so an empty result adds no second
        // problem here.
        if (full && !files.Exists(*full))
            ctx.Problem("no content file '" + entry.file + "'");
        else if (full)
            project.scenes.push_back(entry);
    }
}

void ReadBuild(const ContentFiles& files, ContentProject& project, std::vector<ContentProblem>& problems) {
    // ReadContext needs somewhere to queue references; nothing read from this file queues any, so
    // the list is dropped.
    std::vector<PendingReference> none;
    ReadContext ctx("build.json", problems, none);
    auto doc = files.Read("build.json", ctx);
    if (!doc || !ContentFiles::CheckHeader(*doc, "orbdance-build", {"scenes", "extraScenes"}, ctx)) return;
    {
        // The enclosing block ends this segment before "extraScenes" is read, otherwise problems
        // there would be reported below "scenes".
        ReadContext::Segment seg(ctx, "scenes");
        // Returning here also skips the extra scenes; with no play order, the first of them would
        // land at index 0 and become the boot scene.
        if (!doc->contains("scenes") || !(*doc)["scenes"].is_array() || (*doc)["scenes"].empty()) {
            ctx.Problem("expected a non-empty list of scenes (index 0 is the boot scene)");
            return;
        }
        ReadBuildEntries(files, (*doc)["scenes"], false, project, ctx);
    }
    if (doc->contains("extraScenes")) {
        ReadContext::Segment seg(ctx, "extraScenes");
        if (!(*doc)["extraScenes"].is_array())
            ctx.Problem("expected a list of scenes outside the play order");
        else
            ReadBuildEntries(files, (*doc)["extraScenes"], true, project, ctx);
    }
}

// Each setting is optional: a missing or refused one keeps its default from ProjectSettings, and
// reading goes on with the next.
void ReadSettings(const ContentFiles& files, ContentProject& project, std::vector<ContentProblem>& problems) {
    std::vector<PendingReference> none;
    ReadContext ctx("project.json", problems, none);
    auto doc = files.Read("project.json", ctx);
    if (!doc ||
        !ContentFiles::CheckHeader(*doc, "orbdance-project",
                                   {"layers", "physicsStep", "defaultBlendTime", "referenceResolution"}, ctx))
        return;
    ProjectSettings& s = project.settings;
    if (doc->contains("layers")) {
        ReadContext::Segment seg(ctx, "layers");
        const auto& layers = (*doc)["layers"];
        if (!layers.is_object()) {
            ctx.Problem("expected {\"0\": \"Default\", \"9\": \"LookAtableLayer\", ...}");
        } else {
            for (auto& [key, value] : layers.items()) {
                ReadContext::Segment item(ctx, key);
                int index = -1;
                // The whole key must be a number: "9" gives 9, while "9a" stops before the end and
                // an empty key fails to parse. The range check also guards the index into the 32
                // layer names.
                auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                if (ec != std::errc() || ptr != key.data() + key.size() || index < 0 || index > 31) {
                    ctx.Problem("layer keys are numbers from 0 to 31");
                    continue;
                }
                FieldCodec<std::string>::Read(value, s.layerNames[static_cast<std::size_t>(index)], ctx);
            }
        }
    }
    // Writes `out` last, once the value has passed its checks, so a refused value leaves the
    // default in place.
    auto positive = [&](const char* key, float& out) {
        if (!doc->contains(key)) return;
        ReadContext::Segment seg(ctx, key);
        float v = 0;
        if (!FieldCodec<float>::Read((*doc)[key], v, ctx)) return;
        // Outside this range a step is a typo: far below it a frame would need millions of
        // steps, far above it physics would visibly stutter.
        if (std::string(key) == "physicsStep" && !(v >= kMinimumPhysicsStep && v <= kMaximumPhysicsStep))
            return ctx.Problem(fmt::format("the physics step must be between {} and {} seconds",
                                           kMinimumPhysicsStep, kMaximumPhysicsStep));
        // The step's range has already excluded negatives, so this matters for the blend time,
        // where zero is accepted.
        if (v < 0) return ctx.Problem(std::string(key) + " must not be negative");
        out = v;
    };
    positive("physicsStep", s.physicsStep);
    positive("defaultBlendTime", s.defaultBlendTime);
    if (doc->contains("referenceResolution")) {
        ReadContext::Segment seg(ctx, "referenceResolution");
        Vector2 r;
        if (FieldCodec<Vector2>::Read((*doc)["referenceResolution"], r, ctx)) {
            if (r.x <= 0 || r.y <= 0)
                ctx.Problem("the reference resolution must be positive");
            else
                s.referenceResolution = r;
        }
    }
}

}  // namespace

ContentProject ReadContentProject(const std::filesystem::path& contentDir,
                                  std::vector<ContentProblem>& problems) {
    return ReadContentProject(std::make_shared<ContentFiles>(contentDir), problems);
}

// `files` must not be null, as it is dereferenced right away. The project keeps shared ownership
// so that scenes can still be loaded from it later.
ContentProject ReadContentProject(std::shared_ptr<ContentFiles> files,
                                  std::vector<ContentProblem>& problems) {
    ContentProject project;
    project.files = std::move(files);
    ReadBuild(*project.files, project, problems);
    ReadSettings(*project.files, project, problems);
    return project;
}

ContentProject LoadContentProject(const std::filesystem::path& contentDir) {
    std::vector<ContentProblem> problems;
    ContentProject project = ReadContentProject(contentDir, problems);
    if (!problems.empty()) throw ContentError(std::move(problems));
    return project;
}

// Nothing is loaded here; a scene file is opened when its builder is called.
std::vector<SceneEntry> MakeBuildList(const ContentProject& project) {
    std::vector<SceneEntry> list;
    for (const auto& entry : project.scenes) {
        // The builder captures copies of the shared pointer and the path, so it stays usable after
        // `project` is gone.
        auto files = project.files;
        const std::string file = entry.file;
        list.push_back(
            {entry.name, [files, file](Scene&) { SceneLoader(*files).LoadScene(file); }, entry.extra});
    }
    return list;
}

// Names are tried before numbers, so a scene named "2" is found ahead of the one at index 2. Extra
// scenes can be found too.
std::optional<int> FindScene(const ContentProject& project, const std::string& nameOrIndex) {
    for (std::size_t i = 0; i < project.scenes.size(); ++i)
        if (project.scenes[i].name == nameOrIndex) return static_cast<int>(i);
    int index = -1;
    auto [ptr, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    // The whole text must be a number within the list: with three scenes "2" gives 2, while "3",
    // "-1" and "2x" give nullopt.
    if (ec == std::errc() && ptr == nameOrIndex.data() + nameOrIndex.size() && index >= 0 &&
        index < static_cast<int>(project.scenes.size()))
        return index;
    return std::nullopt;
}

}  // namespace engine::content
