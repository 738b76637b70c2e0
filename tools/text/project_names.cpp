#include "tools/text/project_names.h"

#include "core/component.h"
#include "core/component_path.h"
#include "tools/text/project_builder.h"
#include "tools/text/project_input.h"

namespace vanu {

// The text is built again into a tree of its own: a name's component there
// stands at the same place as the one the game loaded from the same project.
// Building (and dumping a block) changes what the game owns outside its
// tree (TGameGlobals): that is put back, so naming never changes the game.
bool NameProjectComponents(const std::string& path, TJComponent* root, TProjectNames& names, std::string& error) {
  const TGameGlobals game = KeepGameGlobals();
  std::string text;
  TBuiltProject built;
  const bool read = ReadProjectAsText(path, text, error) && BuildProjectTree(text, path, built, error);
  RestoreGameGlobals(game);
  if (!read) return false;
  names.FromBlock = !IsProjectText(path);
  // Project text calls the root App wherever it names a reference.
  names.Components["App"] = root;
  names.Names[root] = "App";
  for (const auto& [name, component] : built.Names) {
    const TJComponent* top = nullptr;
    const std::vector<TPathStep> steps = ComponentPath(component, top);
    TJComponent* loaded = top == built.Root ? FollowComponentPath(root, steps) : nullptr;
    if (!loaded) continue;
    names.Components[name] = loaded;
    names.Names[loaded] = name;
  }
  DestroyComponent(built.Root);
  return true;
}

}  // namespace vanu
