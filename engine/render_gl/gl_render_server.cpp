/*
 * Runs one frame at a time: BeginFrame starts the shared FrameState and sets the GL state, the
 * draw calls go to the passes, and EndFrame flushes what is left, keeps the counts and logs GL
 * errors. Draw calls and EndFrame throw std::logic_error when no frame is open. Queued meshes
 * reach the target only at a flush, which DrawParticles, DrawGizmos and EndFrame trigger, so the
 * order of calls affects the picture.
 */
#include "engine/render_gl/gl_render_server.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_gizmo_pass.h"
#include "engine/render_gl/gl_mesh_pass.h"
#include "engine/render_gl/gl_particle_pass.h"
#include "engine/render_gl/gl_ui_pass.h"

namespace engine {
namespace {

// About a sixth of a level frame's surfaces: pieces large enough that the rasteriser's cost
// of taking one over stays small, small enough that it starts early.
constexpr int kSoftwareHandOverTriangles = 4000;

// An explicit setting wins, with negatives raised to 0 (off). Otherwise the renderer's name is
// searched for a substring, so text around it does not matter; a null name gives 0.
int HandOverTrianglesFor(const gl::Api& api, const std::optional<int>& asked) {
    if (asked) return std::max(0, *asked);
    const GLubyte* name = api.GetString(GL_RENDERER);
    const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    const bool software =
        renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    return software ? kSoftwareHandOverTriangles : 0;
}

}  // namespace

// Routes each call to its pass and orders the flushes: queued surfaces are drawn before
// anything drawn at once (particles, gizmos) and at the end of the frame, the UI last.
struct GlRenderServer::Impl {
    explicit Impl(const gl::ProcLoader& loader, GlRenderServerOptions o)
        : api(gl::LoadApi(loader)),
          options(std::move(o)),
          meshes(api, options.dialect),
          particles(api, options.dialect),
          gizmos(api, options.dialect),
          ui(api, options.dialect, options.font),
          handOverTriangles(HandOverTrianglesFor(api, options.handOverTriangles)) {}

    // Declaration order matters: the passes are built from api and options and keep using api, so
    // those two must be constructed first and destroyed last.
    gl::Api api;
    GlRenderServerOptions options;
    gl::MeshPass meshes;
    gl::ParticlePass particles;
    gl::GizmoPass gizmos;
    gl::UiPass ui;
    int handOverTriangles;
    gl::FrameState frame;
    Counts last;
    bool inFrame = false;
    // Set by the first EndFrame and not cleared again; ReadFrame needs it to know there is a
    // picture.
    bool framed = false;
    bool particlesWarm = false;
    std::unordered_set<std::string> reportedErrors;

    void RequireFrame(const char* what) const {
        if (!inFrame) throw std::logic_error(std::string(what) + " outside BeginFrame/EndFrame");
    }
};

GlRenderServer::GlRenderServer(const gl::ProcLoader& loader, GlRenderServerOptions options)
    : impl_(std::make_unique<Impl>(loader, std::move(options))) {
    // Checked once all passes are built. Throwing here also destroys the Impl, so the passes still
    // free their GL objects.
    if (const std::string errors = gl::PendingErrors(impl_->api); !errors.empty())
        throw std::runtime_error("OpenGL set-up failed: " + errors);
}

// Defined here because unique_ptr can delete Impl only where its type is complete.
GlRenderServer::~GlRenderServer() = default;

void GlRenderServer::BeginFrame(const FrameInfo& frame) {
    Impl& s = *impl_;
    if (s.inFrame) throw std::logic_error("BeginFrame while a frame is open");
    if (frame.width <= 0 || frame.height <= 0)
        throw std::invalid_argument("frame size must be positive, got " + std::to_string(frame.width) + "x" +
                                    std::to_string(frame.height));
    s.inFrame = true;
    s.frame.Begin(frame, s.options.outlinePixels);
    s.frame.handOverTriangles = s.handOverTriangles;
    s.frame.pickHullFaces = s.options.pickHullFaces;

    // The state every pass starts from and leaves behind.
    gl::Api& api = s.api;
    api.Viewport(0, 0, frame.width, frame.height);
    // glClear obeys the depth mask, so writes must be on first or the old depth would stay.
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
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.75.
    api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Nothing is drawn yet. The queue holds a pointer to the mesh, so it must stay alive and in place
// until the next flush.
void GlRenderServer::DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) {
    Impl& s = *impl_;
    s.RequireFrame("DrawMesh");
    s.meshes.Queue(mesh, localToWorld, material, s.frame);
}

void GlRenderServer::PrepareMesh(const Mesh& mesh) {
    Impl& s = *impl_;
    s.meshes.Prepare(mesh, s.frame);
}

// Particles write no depth, so a surface drawn later could paint over nearer ones; hence the flush
// first. Meshes queued after this call wait for the next flush and can still do so.
void GlRenderServer::DrawParticles(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                                   const Material* material) {
    Impl& s = *impl_;
    s.RequireFrame("DrawParticles");
    s.meshes.Flush(s.frame);
    s.particles.Draw(particles, simulationToWorld, material, s.frame);
}

// The item is handed over here and flushed in EndFrame, so the UI ends up on top even when added
// before meshes.
void GlRenderServer::DrawUI(const UIDrawItem& item) {
    Impl& s = *impl_;
    s.RequireFrame("DrawUI");
    s.ui.Add(item, s.frame);
}

void GlRenderServer::DrawGizmos(std::span<const GizmoCommand> commands) {
    Impl& s = *impl_;
    s.RequireFrame("DrawGizmos");
    s.meshes.Flush(s.frame);
    s.gizmos.Draw(commands, s.meshes, s.frame);
}

void GlRenderServer::EndFrame() {
    Impl& s = *impl_;
    s.RequireFrame("EndFrame");
    s.meshes.Flush(s.frame);
    // Runs once, in the first frame to end, after the surfaces and before the UI, so it meets the
    // GL state real particles are drawn in.
    if (!s.particlesWarm) {
        s.particles.WarmUp(s.frame);
        s.particlesWarm = true;
    }
    s.ui.Flush(s.frame);
    s.inFrame = false;
    s.framed = true;
    // A copy, so lastFrame keeps describing the finished frame while the next one is being drawn.
    s.last = s.frame.counts;
    s.meshes.EndFrame(s.frame);
    // insert reports false for a text already in the set, so an error that returns every frame is
    // logged once per distinct text.
    if (const std::string errors = gl::PendingErrors(s.api);
        !errors.empty() && s.reportedErrors.insert(errors).second)
        Log::Error("OpenGL reported {} while drawing frame {}", errors, s.frame.info.frame);
}

gl::RgbaImage GlRenderServer::ReadFrame() const {
    const Impl& s = *impl_;
    if (!s.framed) throw std::logic_error("ReadFrame before any frame was drawn");
    if (s.inFrame) throw std::logic_error("ReadFrame while a frame is open");
    gl::RgbaImage image;
    image.width = s.frame.info.width;
    image.height = s.frame.info.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) * 4);
    s.api.Finish();
    s.api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    s.api.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: at height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row,
                    &image.pixels[static_cast<std::size_t>(y) * row]);
    // Every fourth byte is alpha; the image is made opaque whatever alpha the framebuffer held.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

void GlRenderServer::Finish() const {
    impl_->api.Finish();
}

const GlRenderServer::Counts& GlRenderServer::lastFrame() const {
    return impl_->last;
}
int GlRenderServer::handOverTriangles() const {
    return impl_->handOverTriangles;
}
bool GlRenderServer::hasFont() const {
    return impl_->ui.hasFont();
}

// A version of "4.6" yields the renderer's name followed by ", OpenGL 4.6". A string GL does not
// supply shows as "?".
std::string GlRenderServer::description() const {
    auto text = [&](GLenum name) {
        const GLubyte* s = impl_->api.GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    // An ES context's version says "OpenGL ES ..." itself.
    const std::string version = text(GL_VERSION);
    return text(GL_RENDERER) + (version.starts_with("OpenGL") ? ", " : ", OpenGL ") + version;
}

}  // namespace engine
