#include "engine/render_gl/gl_render_server.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/font_file.h"
#include "engine/render_gl/gl_mesh_cache.h"
#include "engine/render_gl/gl_shaders.h"
#include "engine/render_gl/ui_batch.h"

namespace engine {

namespace {

constexpr Color kDefaultLook{0.8f, 0.8f, 0.8f, 1.f};
// Meshes not drawn for this many frames leave the GPU.
constexpr std::uint64_t kMeshIdleFrames = 600;
// Outlines are for characters and props. A slab bigger than this (a floor, a backdrop) gets
// none: its edges are rarely seen and its hull would cost a screenful of fragments.
constexpr float kOutlineMaxExtent = 5.f;

float WorldExtent(const Mesh& mesh, const Matrix4& m) {
    const Vector3 size = mesh.bounds().size();
    return std::max({size.x * glm::length(Vector3(m[0])), size.y * glm::length(Vector3(m[1])),
                     size.z * glm::length(Vector3(m[2]))});
}

struct SurfaceLook {
    Color color = kDefaultLook;
    Color emission = Color::Black();
    float shininess = 0.2f;
};

SurfaceLook LookOf(const Material* m) {
    if (!m) return {};
    return {m->color, m->emission, std::clamp(m->shininess, 0.f, 1.f)};
}

struct QueuedDraw {
    const Mesh* mesh;
    Matrix4 localToWorld;
    SurfaceLook look;
    float depth;
    bool outline;
};

}  // namespace

struct GlRenderServer::Impl {
    explicit Impl(const gl::ProcLoader& loader, GlRenderServerOptions o)
        : api(gl::LoadApi(loader)), options(std::move(o)), meshes(api) {}

    gl::Api api;
    GlRenderServerOptions options;
    gl::MeshCache meshes;
    std::unique_ptr<gl::Program> meshProgram, particleProgram, lineProgram, uiProgram;
    struct {
        GLint model, normalMatrix, viewProj, cameraPos, outline, color, emission, shininess, flat;
    } mu{};
    GLint particleViewProj = -1, particleRight = -1, particleUp = -1, lineViewProj = -1;
    GLint uiScreen = -1, uiAtlas = -1, uiOnEdge = -1, uiOutlineDepth = -1;

    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint atlasTexture = 0;
    std::uint64_t atlasVersion = ~0ull;

    std::optional<gl::FontAtlas> atlas;
    gl::UiBatch ui;
    std::vector<QueuedDraw> opaque, transparent;
    std::vector<float> scratch;
    std::unordered_set<std::string> reportedErrors;

    bool inFrame = false;
    bool framed = false;
    std::uint64_t frameNumber = 0;
    FrameInfo info;
    Matrix4 viewProj{1.f};
    Vector3 cameraPos{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    float outlineScale = 0;
    Counts current, last;

    void RequireFrame(const char* what) const {
        if (!inFrame) throw std::logic_error(std::string(what) + " outside BeginFrame/EndFrame");
    }

    void CreatePrograms() {
        namespace s = gl::shaders;
        meshProgram = std::make_unique<gl::Program>(api, options.dialect, "mesh", s::kMeshVertex,
                                                    s::kVertexColorFragment);
        particleProgram = std::make_unique<gl::Program>(api, options.dialect, "particles", s::kParticleVertex,
                                                        s::kVertexColorFragment);
        lineProgram = std::make_unique<gl::Program>(api, options.dialect, "gizmo lines", s::kLineVertex,
                                                    s::kVertexColorFragment);
        uiProgram = std::make_unique<gl::Program>(api, options.dialect, "ui", s::kUiVertex, s::kUiFragment);
        const gl::Program& m = *meshProgram;
        mu = {m.Uniform("uModel"),     m.Uniform("uNormalMatrix"), m.Uniform("uViewProj"),
              m.Uniform("uCameraPos"), m.Uniform("uOutline"),      m.Uniform("uColor"),
              m.Uniform("uEmission"),  m.Uniform("uShininess"),    m.Uniform("uFlat")};
        particleViewProj = particleProgram->Uniform("uViewProj");
        particleRight = particleProgram->Uniform("uCameraRight");
        particleUp = particleProgram->Uniform("uCameraUp");
        lineViewProj = lineProgram->Uniform("uViewProj");
        uiScreen = uiProgram->Uniform("uScreen");
        uiAtlas = uiProgram->Uniform("uAtlas");
        uiOnEdge = uiProgram->Uniform("uOnEdge");
        uiOutlineDepth = uiProgram->Uniform("uOutlineDepth");
    }

    void CreateBuffers() {
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        api.GenVertexArrays(1, &particleVao);
        api.BindVertexArray(particleVao);
        api.GenBuffers(1, &particleCorners);
        api.BindBuffer(GL_ARRAY_BUFFER, particleCorners);
        api.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        api.EnableVertexAttribArray(0);
        api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        api.GenBuffers(1, &particleInstances);
        api.BindBuffer(GL_ARRAY_BUFFER, particleInstances);
        for (GLuint a : {1u, 2u}) {
            api.EnableVertexAttribArray(a);
            api.VertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                    reinterpret_cast<const void*>((a - 1) * 4 * sizeof(float)));
            api.VertexAttribDivisor(a, 1);
        }

        api.GenVertexArrays(1, &lineVao);
        api.BindVertexArray(lineVao);
        api.GenBuffers(1, &lineBuffer);
        api.BindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        api.EnableVertexAttribArray(0);
        api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        api.EnableVertexAttribArray(1);
        api.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                                reinterpret_cast<const void*>(3 * sizeof(float)));

        api.GenVertexArrays(1, &uiVao);
        api.BindVertexArray(uiVao);
        api.GenBuffers(1, &uiBuffer);
        api.BindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const GLsizei stride = gl::UiBatch::kFloatsPerVertex * sizeof(float);
        const GLint sizes[] = {2, 2, 4, 1};
        std::size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            api.EnableVertexAttribArray(a);
            api.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
            offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
        }
        api.BindVertexArray(0);

        api.GenTextures(1, &atlasTexture);
        api.BindTexture(GL_TEXTURE_2D, atlasTexture);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void LoadFont() {
        try {
            atlas = gl::FontAtlas::Load(gl::FindFontFile(options.font));
        } catch (const std::exception& e) {
            Log::Error("texts are not drawn: {}", e.what());
        }
    }

    void DeleteAll() {
        meshProgram.reset();
        particleProgram.reset();
        lineProgram.reset();
        uiProgram.reset();
        const GLuint buffers[] = {particleCorners, particleInstances, lineBuffer, uiBuffer};
        const GLuint arrays[] = {particleVao, lineVao, uiVao};
        api.DeleteBuffers(4, buffers);
        api.DeleteVertexArrays(3, arrays);
        api.DeleteTextures(1, &atlasTexture);
    }

    void SetSurface(const SurfaceLook& look) {
        api.Uniform4f(mu.color, look.color.r, look.color.g, look.color.b, look.color.a);
        api.Uniform3f(mu.emission, look.emission.r, look.emission.g, look.emission.b);
        api.Uniform1f(mu.shininess, look.shininess);
    }

    void UseMeshProgram() {
        meshProgram->Use();
        api.UniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        api.Uniform3f(mu.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    }

    void DrawSurface(const Mesh& mesh, const Matrix4& m, const SurfaceLook& look, bool outline) {
        const gl::GpuMesh& gpu = meshes.Get(mesh, frameNumber);
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(m));
        if (!std::isfinite(normal[0][0] + normal[1][1] + normal[2][2] + normal[0][1] + normal[1][0]))
            normal = glm::mat3(m);  // a flattened object: any normal will do
        api.UniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(m));
        api.UniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        api.BindVertexArray(gpu.vao);
        api.Uniform1f(mu.outline, 0.f);
        api.Uniform1i(mu.flat, 0);
        SetSurface(look);
        api.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        if (outline && outlineScale > 0) {
            // Inverted hull: the back faces pushed out along the normals, in a dark shade
            // of the surface's own colour.
            SurfaceLook edge;
            edge.color = Color(look.color.r * 0.28f, look.color.g * 0.22f, look.color.b * 0.3f + 0.03f, 1.f);
            api.Uniform1i(mu.flat, 1);
            api.Uniform1f(mu.outline, outlineScale);
            SetSurface(edge);
            api.CullFace(GL_FRONT);
            api.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            api.CullFace(GL_BACK);
        }
        ++current.meshDraws;
    }

    // Solid surfaces go front to back with blending off, so hidden pixels are rejected by
    // depth before they are shaded (most of a software rasteriser's time is shading);
    // see-through ones follow back to front over them.
    void FlushMeshes() {
        if (!opaque.empty()) {
            std::stable_sort(opaque.begin(), opaque.end(),
                             [](const QueuedDraw& a, const QueuedDraw& b) { return a.depth < b.depth; });
            UseMeshProgram();
            api.Disable(GL_BLEND);
            for (const QueuedDraw& d : opaque) DrawSurface(*d.mesh, d.localToWorld, d.look, d.outline);
            api.Enable(GL_BLEND);
            opaque.clear();
        }
        if (!transparent.empty()) {
            std::stable_sort(transparent.begin(), transparent.end(),
                             [](const QueuedDraw& a, const QueuedDraw& b) { return a.depth > b.depth; });
            UseMeshProgram();
            api.DepthMask(GL_FALSE);
            for (const QueuedDraw& d : transparent) DrawSurface(*d.mesh, d.localToWorld, d.look, false);
            api.DepthMask(GL_TRUE);
            transparent.clear();
        }
    }

    void AppendLine(const Vector3& a, const Vector3& b, const Color& c) {
        scratch.insert(scratch.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
    }

    void AppendCircle(const Vector3& centre, const Vector3& u, const Vector3& v, float r, const Color& c) {
        constexpr int kSegments = 32;
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            AppendLine(centre + (u * std::cos(a0) + v * std::sin(a0)) * r,
                       centre + (u * std::cos(a1) + v * std::sin(a1)) * r, c);
        }
    }

    void AppendWireCube(const Vector3& centre, const Vector3& size, const Color& c) {
        const Vector3 h = size * 0.5f;
        auto corner = [&](int i) {
            return centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        };
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) AppendLine(corner(i), corner(i | bit), c);
    }

    void UploadAtlas() {
        if (!atlas || atlas->version() == atlasVersion) return;
        api.BindTexture(GL_TEXTURE_2D, atlasTexture);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width(), atlas->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                       atlas->pixels().data());
        atlasVersion = atlas->version();
    }

    void FlushUi() {
        if (ui.vertexCount() == 0) return;
        if (atlas) {
            ui.NormalizeTextCoordinates(atlas->width(), atlas->height());
            UploadAtlas();
        }
        api.Disable(GL_DEPTH_TEST);
        api.Disable(GL_CULL_FACE);
        uiProgram->Use();
        api.Uniform2f(uiScreen, static_cast<float>(info.width), static_cast<float>(info.height));
        api.Uniform1i(uiAtlas, 0);
        api.Uniform1f(uiOnEdge, gl::FontAtlas::kOnEdge / 255.f);
        api.Uniform1f(uiOutlineDepth, 2.5f * gl::FontAtlas::kDistanceScale / 255.f);
        api.ActiveTexture(GL_TEXTURE0);
        api.BindTexture(GL_TEXTURE_2D, atlasTexture);
        api.BindVertexArray(uiVao);
        api.BindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const auto& v = ui.vertices();
        api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                       GL_STREAM_DRAW);
        api.DrawArrays(GL_TRIANGLES, 0, ui.vertexCount());
        api.BindVertexArray(0);
        ui.Clear();
    }
};

GlRenderServer::GlRenderServer(const gl::ProcLoader& loader, GlRenderServerOptions options)
    : impl_(std::make_unique<Impl>(loader, std::move(options))) {
    impl_->CreatePrograms();
    impl_->CreateBuffers();
    impl_->LoadFont();
    if (const std::string errors = gl::PendingErrors(impl_->api); !errors.empty())
        throw std::runtime_error("OpenGL set-up failed: " + errors);
}

GlRenderServer::~GlRenderServer() {
    impl_->DeleteAll();
}

void GlRenderServer::BeginFrame(const FrameInfo& frame) {
    Impl& s = *impl_;
    if (s.inFrame) throw std::logic_error("BeginFrame while a frame is open");
    if (frame.width <= 0 || frame.height <= 0)
        throw std::invalid_argument("frame size must be positive, got " + std::to_string(frame.width) + "x" +
                                    std::to_string(frame.height));
    s.inFrame = true;
    s.info = frame;
    s.current = {};
    ++s.frameNumber;
    s.viewProj = frame.projection * frame.view;
    const Matrix4 cameraToWorld = glm::inverse(frame.view);
    s.cameraPos = Vector3(cameraToWorld[3]);
    s.cameraRight = glm::normalize(Vector3(cameraToWorld[0]));
    s.cameraUp = glm::normalize(Vector3(cameraToWorld[1]));
    s.cameraForward = glm::normalize(Vector3(cameraToWorld[2]));
    // World width of an outline per unit of distance, so edges keep their pixel size.
    const float focal = std::abs(frame.projection[1][1]);
    s.outlineScale =
        s.options.outlinePixels > 0 && focal > 0 ? s.options.outlinePixels * 2.f / (focal * 960.f) : 0.f;

    gl::Api& api = s.api;
    api.Viewport(0, 0, frame.width, frame.height);
    api.DepthMask(GL_TRUE);
    api.ClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    api.Enable(GL_DEPTH_TEST);
    api.DepthFunc(GL_LEQUAL);
    api.Enable(GL_CULL_FACE);
    // Primitives wind so that cross(b - a, c - a) points out; on a left-handed view with no
    // flip that is clockwise on screen.
    api.FrontFace(GL_CW);
    api.CullFace(GL_BACK);
    api.Enable(GL_BLEND);
    api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    s.UseMeshProgram();
}

void GlRenderServer::DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) {
    Impl& s = *impl_;
    s.RequireFrame("DrawMesh");
    if (mesh.indices.empty()) return;
    const SurfaceLook look = LookOf(material);
    if (look.color.a <= 0) return;
    const float depth = glm::dot(Vector3(localToWorld[3]) - s.cameraPos, s.cameraForward);
    const bool outline = WorldExtent(mesh, localToWorld) <= kOutlineMaxExtent;
    (look.color.a < 0.999f ? s.transparent : s.opaque).push_back({&mesh, localToWorld, look, depth, outline});
}

void GlRenderServer::DrawParticles(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                                   const Material* material) {
    Impl& s = *impl_;
    s.RequireFrame("DrawParticles");
    s.FlushMeshes();
    if (particles.empty()) return;
    const Color tint = material ? material->color : Color::White();
    const float scale =
        (glm::length(Vector3(simulationToWorld[0])) + glm::length(Vector3(simulationToWorld[1])) +
         glm::length(Vector3(simulationToWorld[2]))) /
        3.f;
    s.scratch.clear();
    s.scratch.reserve(particles.size() * 8);
    for (const Particle& p : particles) {
        const Vector3 w = Vector3(simulationToWorld * Vector4(p.position, 1.f));
        s.scratch.insert(s.scratch.end(), {w.x, w.y, w.z, p.size * scale, p.color.r * tint.r,
                                           p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a});
    }
    gl::Api& api = s.api;
    s.particleProgram->Use();
    api.UniformMatrix4fv(s.particleViewProj, 1, GL_FALSE, glm::value_ptr(s.viewProj));
    api.Uniform3f(s.particleRight, s.cameraRight.x, s.cameraRight.y, s.cameraRight.z);
    api.Uniform3f(s.particleUp, s.cameraUp.x, s.cameraUp.y, s.cameraUp.z);
    api.BindVertexArray(s.particleVao);
    api.BindBuffer(GL_ARRAY_BUFFER, s.particleInstances);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(float)),
                   s.scratch.data(), GL_STREAM_DRAW);
    api.Disable(GL_CULL_FACE);
    api.DepthMask(GL_FALSE);
    api.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    api.DepthMask(GL_TRUE);
    api.Enable(GL_CULL_FACE);
    api.BindVertexArray(0);
    s.current.particles += static_cast<int>(particles.size());
    s.UseMeshProgram();
}

void GlRenderServer::DrawUI(const UIDrawItem& item) {
    Impl& s = *impl_;
    s.RequireFrame("DrawUI");
    s.current.glyphs += s.ui.Add(item, s.atlas ? &*s.atlas : nullptr);
    ++s.current.uiItems;
}

void GlRenderServer::DrawGizmos(std::span<const GizmoCommand> commands) {
    Impl& s = *impl_;
    s.RequireFrame("DrawGizmos");
    s.FlushMeshes();
    s.scratch.clear();
    s.UseMeshProgram();
    for (const GizmoCommand& c : commands) {
        switch (c.kind) {
            case GizmoCommand::Kind::Line:
                s.AppendLine(c.a, c.b, c.color);
                break;
            case GizmoCommand::Kind::WireSphere:
                s.AppendCircle(c.a, kRight, kUp, c.radius, c.color);
                s.AppendCircle(c.a, kRight, kForward, c.radius, c.color);
                s.AppendCircle(c.a, kUp, kForward, c.radius, c.color);
                break;
            case GizmoCommand::Kind::WireCube:
                s.AppendWireCube(c.a, c.b, c.color);
                break;
            case GizmoCommand::Kind::Sphere:
            case GizmoCommand::Kind::Cube: {
                const bool sphere = c.kind == GizmoCommand::Kind::Sphere;
                const Mesh& mesh = *PrimitiveMeshes::Get(sphere ? PrimitiveType::Sphere : PrimitiveType::Box);
                const Vector3 size = sphere ? Vector3(c.radius * 2.f) : c.b;
                const Matrix4 m = glm::scale(glm::translate(Matrix4(1.f), c.a), size);
                SurfaceLook look;
                look.color = c.color;
                s.DrawSurface(mesh, m, look, false);
                break;
            }
        }
    }
    s.current.gizmos += static_cast<int>(commands.size());
    if (s.scratch.empty()) return;
    gl::Api& api = s.api;
    s.lineProgram->Use();
    api.UniformMatrix4fv(s.lineViewProj, 1, GL_FALSE, glm::value_ptr(s.viewProj));
    api.BindVertexArray(s.lineVao);
    api.BindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(float)),
                   s.scratch.data(), GL_STREAM_DRAW);
    api.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(s.scratch.size() / 7));
    api.BindVertexArray(0);
    s.UseMeshProgram();
}

void GlRenderServer::EndFrame() {
    Impl& s = *impl_;
    s.RequireFrame("EndFrame");
    s.FlushMeshes();
    s.FlushUi();
    s.inFrame = false;
    s.framed = true;
    s.last = s.current;
    s.meshes.Evict(s.frameNumber, kMeshIdleFrames);
    if (const std::string errors = gl::PendingErrors(s.api);
        !errors.empty() && s.reportedErrors.insert(errors).second)
        Log::Error("OpenGL reported {} while drawing frame {}", errors, s.info.frame);
}

gl::RgbaImage GlRenderServer::ReadFrame() const {
    const Impl& s = *impl_;
    if (!s.framed) throw std::logic_error("ReadFrame before any frame was drawn");
    if (s.inFrame) throw std::logic_error("ReadFrame while a frame is open");
    gl::RgbaImage image;
    image.width = s.info.width;
    image.height = s.info.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) * 4);
    s.api.Finish();
    s.api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    s.api.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                    &image.pixels[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

void GlRenderServer::Finish() const {
    impl_->api.Finish();
}

const GlRenderServer::Counts& GlRenderServer::lastFrame() const {
    return impl_->last;
}
bool GlRenderServer::hasFont() const {
    return impl_->atlas.has_value();
}

std::string GlRenderServer::description() const {
    auto text = [&](GLenum name) {
        const GLubyte* s = impl_->api.GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

}  // namespace engine
