// Names a component for messages the player prints: where it stands in the
// project tree, as the project text would reach it, and its class, e.g.
// "App.States[1].OnUpdate[0] (Repeat)". Components carry no names of their
// own in a project block, so the path is the only name the player has.
#pragma once

#include <string>

namespace vanu {

class TJComponent;

// The path from the root down to `c`, each step a component-list property
// and an index, followed by the class name. A component outside any list is
// named by its class alone; the root is "App". Allocates: for messages only.
std::string DescribeComponent(const TJComponent* c);

}  // namespace vanu
