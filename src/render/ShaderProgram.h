// A GL program built from shader files (or sources) with the #version prelude of the current context.
#pragma once

#include <string>
#include <string_view>

namespace rw {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // The folder shader files are loaded from: assets/shaders of the data root.
  static std::string DefaultDirectory();

  // Loads "<directory>/<vertexFile>" and "<directory>/<fragmentFile>". A missing file or a compile or
  // link failure logs one error line naming the file and returns false.
  bool LoadFiles(const std::string& directory, std::string_view vertexFile, std::string_view fragmentFile);
  bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string_view label);

  bool IsValid() const { return _program != 0; }
  unsigned Id() const { return _program; }
  void Use() const;
  int Uniform(const char* name) const;

 private:
  void Release();
  unsigned _program = 0;
};

}  // namespace rw
