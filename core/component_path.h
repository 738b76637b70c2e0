// Names a component for messages the player prints: where it stands in the
// project tree, as the project text would reach it, and its class, e.g.
// "App.States[1].OnUpdate[0] (Repeat)". Components carry no names of their
// own in a project block, so the path is the only name the player has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

class TJComponent;

// One step down the tree: the element `Index` of the component-list
// property `Property` (an index into Owner's property list). -1 where the
// list or the element cannot be found, which only a tree being edited shows.
struct TPathStep {
  TJComponent* Owner = nullptr;
  int32_t Property = -1;
  int32_t Index = -1;
};

// The steps from the top of c's tree down to c; `top` is where the walk
// ended: the root, or a component outside any list (c itself when it is
// one). A list owned by no component ends the walk as the root does.
std::vector<TPathStep> ComponentPath(const TJComponent* c, const TJComponent*& top);

// The component reached from root by `path`, null when a step leads outside
// the tree: a path taken in one tree finds the same place in another tree
// read from the same project.
TJComponent* FollowComponentPath(TJComponent* root, const std::vector<TPathStep>& path);

// The path from the root down to `c`, each step a component-list property
// and an index, followed by the class name. A component outside any list is
// named by its class alone; the root is "App". Allocates: for messages only.
std::string DescribeComponent(const TJComponent* c);

}  // namespace vanu
