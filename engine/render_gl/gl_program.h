#pragma once
// One linked shader program. Sources are written once in the common subset of GLSL 3.30
// core and GLSL ES 3.00; only the first lines differ, and they are added here.
#include <string>
#include <string_view>

#include "engine/render_gl/gl_api.h"

namespace engine::gl {

enum class ShaderDialect { Desktop330, Es300 };

class Program {
public:
    // Throws std::runtime_error with the compiler's or linker's log, naming the program.
    Program(const Api& api, ShaderDialect dialect, std::string name, std::string_view vertexBody,
            std::string_view fragmentBody);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    // -1 for a uniform the compiler removed, which GL then ignores.
    GLint Uniform(const char* name) const { return api_.GetUniformLocation(id_, name); }
    void Use() const { api_.UseProgram(id_); }

private:
    GLuint Compile(GLenum stage, std::string_view body) const;

    const Api& api_;
    ShaderDialect dialect_;
    std::string name_;
    GLuint id_ = 0;
};

}  // namespace engine::gl
