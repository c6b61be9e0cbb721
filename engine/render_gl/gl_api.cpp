/*
 * Fills a table of OpenGL function pointers by asking the loader for each name in the header's
 * list, and drains the context's error flags into one readable string.
 */
#include "engine/render_gl/gl_api.h"

#include <stdexcept>

namespace engine::gl {

Api LoadApi(const ProcLoader& loader) {
    if (!loader) throw std::invalid_argument("no OpenGL function loader given");
    Api api;
// The list holds names without their prefix, so Clear is looked up as "glClear". A null result
// throws at once, so a caller never gets a half-filled table.
#define ORBDANCE_GL_LOAD(type, name)                                  \
    api.name = reinterpret_cast<type>(loader("gl" #name));            \
    if (!api.name)                                                    \
        throw std::runtime_error("the OpenGL context has no gl" #name \
                                 " (OpenGL 3.3 core "                 \
                                 "needed)");
    ORBDANCE_GL_FUNCTIONS(ORBDANCE_GL_LOAD)
#undef ORBDANCE_GL_LOAD
    return api;
}

std::string PendingErrors(const Api& api) {
    std::string out;
    // Each GetError call returns one flag and clears it, so reading errors here also consumes
    // them. The limit of 16 ends the loop if the context keeps reporting errors.
    for (int guard = 0; guard < 16; ++guard) {
        const GLenum e = api.GetError();
        if (e == GL_NO_ERROR) break;
        if (!out.empty()) out += ", ";
        switch (e) {
            case GL_INVALID_ENUM:
                out += "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                out += "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                out += "GL_INVALID_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                out += "GL_OUT_OF_MEMORY";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                out += "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            default:
                out += "GL error " + std::to_string(e);
        }
    }
    return out;
}

}  // namespace engine::gl
