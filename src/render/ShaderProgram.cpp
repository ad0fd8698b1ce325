// A GL program built from shader files with the right #version prelude.
#include "render/ShaderProgram.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/DataRoot.h"
#include "platform/Window.h"
#include "render/Gl.h"

namespace rw {

namespace {

// Builds a GL program in steps that each log their own failure: LoadFiles reads both sources,
// Build compiles the two stages through CompileStage and links them. The old program is released
// before a new one is built, so a failed load leaves the object invalid instead of holding the
// previous shader. Building, using and querying a program need a current GL context.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  out = text.str();
  return true;
}

// Returns 0 on failure, which GL does not use as a shader name. The prelude goes in as a separate
// first string because #version has to come before the rest of the source.
unsigned CompileStage(GLenum stage, std::string_view source, std::string_view label) {
  const char* prelude = Window::ShaderPrelude(gl::IsDesktop() ? Window::Api::Gl33Core : Window::Api::Gles3);
  const char* parts[] = {prelude, source.data()};
  // Explicit lengths, as a string_view need not end in a null character.
  const GLint lengths[] = {GLint(std::char_traits<char>::length(prelude)), GLint(source.size())};
  unsigned shader = glCreateShader(stage);
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error("Shader " + std::string(label) + " does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  // Without a current context there is nothing to call GL on, so the name is just forgotten.
  if (_program && Window::HasCurrentContext()) glDeleteProgram(_program);
  _program = 0;
}

std::string ShaderProgram::DefaultDirectory() { return (DataRoot::Assets() / "shaders").string(); }

bool ShaderProgram::LoadFiles(const std::string& directory, std::string_view vertexFile,
                              std::string_view fragmentFile) {
  std::string sources[2];
  std::string_view files[2] = {vertexFile, fragmentFile};
  for (int i = 0; i < 2; ++i) {
    std::string path = directory + "/" + std::string(files[i]);
    if (!ReadFile(path, sources[i])) {
      Log::Error("Shader file not found: " + path);
      Release();
      return false;
    }
  }
  return Build(sources[0], sources[1], std::string(vertexFile) + "+" + std::string(fragmentFile));
}

bool ShaderProgram::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string_view label) {
  Release();
  unsigned vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, label);
  // The fragment stage is skipped after a vertex failure, so one error line is logged, not two.
  unsigned fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, label) : 0;
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    return false;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The linked program keeps its own code; GL holds the attached shaders until the program is
  // deleted, so they need no later cleanup.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error("Shader " + std::string(label) + " does not link: " + info);
    glDeleteProgram(program);
    return false;
  }
  _program = program;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(_program); }

// Gives -1 for a name the linked program does not use; GL ignores glUniform calls on that
// location.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace rw
