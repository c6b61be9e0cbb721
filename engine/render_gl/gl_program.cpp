/*
 * Builds a GL program by compiling two shader bodies behind the dialect's header and linking them.
 * Failures throw from the constructor, where the destructor does not run, so each error path reads
 * the log and deletes its GL object before throwing.
 */
#include "engine/render_gl/gl_program.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

std::string InfoLog(const Api& api, GLuint object, bool program) {
    GLint length = 0;
    if (program)
        api.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        api.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 0 and 1 both mean an empty log. Keeping at
    // least one zeroed char lets data() be read as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        api.GetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else
        api.GetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

}  // namespace

Program::Program(const Api& api, ShaderDialect dialect, std::string name, std::string_view vertexBody,
                 std::string_view fragmentBody)
    : api_(api), dialect_(dialect), name_(std::move(name)) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody);
    GLuint fs = 0;
    // A failing fragment stage would otherwise leak the vertex shader, which is still a bare
    // handle here.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        api_.DeleteShader(vs);
        throw;
    }
    id_ = api_.CreateProgram();
    api_.AttachShader(id_, vs);
    api_.AttachShader(id_, fs);
    api_.LinkProgram(id_);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    api_.DeleteShader(vs);
    api_.DeleteShader(fs);
    GLint ok = 0;
    api_.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(api_, id_, true);
        api_.DeleteProgram(id_);
        throw std::runtime_error("shader program '" + name_ + "' does not link: " + log);
    }
}

Program::~Program() {
    if (id_) api_.DeleteProgram(id_);
}

GLuint Program::Compile(GLenum stage, std::string_view body) const {
    // The version directive must come before any other code, so bodies carry none. ES has no
    // default float precision in fragment shaders, hence the precision lines.
    const std::string header = dialect_ == ShaderDialect::Es300
                                   ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                   : "#version 330 core\n";
    const std::string source = header + std::string(body);
    // Points into source, which has to live until ShaderSource has copied it; the null length
    // array there means the text is null-terminated.
    const char* text = source.c_str();
    const GLuint shader = api_.CreateShader(stage);
    api_.ShaderSource(shader, 1, &text, nullptr);
    api_.CompileShader(shader);
    GLint ok = 0;
    api_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(api_, shader, false);
        api_.DeleteShader(shader);
        throw std::runtime_error("the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader of '" + name_ + "' does not compile: " + log);
    }
    return shader;
}

}  // namespace engine::gl
