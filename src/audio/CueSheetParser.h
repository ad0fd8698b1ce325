// Reads the TOML cue sheet description into a CueSheet: patches, one-shot layers, note patterns.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace rw {

class CueSheet;
struct Cue;
struct RequiredCue;
struct SynthPatch;

class CueSheetParser {
 public:
  explicit CueSheetParser(CueSheet& sheet) : _sheet(sheet) {}
  // False with error "file:line: reason" at the first problem.
  bool Parse(const std::vector<std::string>& files, std::span<const RequiredCue> required, std::string& error);

 private:
  struct NamedPatch {
    std::string name;
    float pitch;  // default frequency for notes that give none (drums)
  };
  void ReadPatches(const toml::table& root);
  void ReadCues(const toml::table& root);
  void ReadCue(const toml::table& table);
  void ReadLayer(Cue& cue, const toml::table& layer);
  void ReadSequence(Cue& cue, const toml::table& table);
  void ApplyPatchFields(SynthPatch& patch, float& pitch, const toml::table& table, bool allowNoteFields);
  int PatchIndex(const std::string& name, const toml::node& where) const;
  void CheckKeys(const toml::table& table, std::initializer_list<std::string_view> allowed, bool withPatchKeys = false) const;
  void CheckRequired(std::span<const RequiredCue> required) const;
  [[noreturn]] void Fail(const toml::node& where, const std::string& reason) const;
  [[noreturn]] void FailAtFile(const std::string& reason) const;

  CueSheet& _sheet;
  std::string _file;
  std::vector<NamedPatch> _patchNames;  // parallel to the sheet's patches
};

}  // namespace rw
