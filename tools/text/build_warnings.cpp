#include "tools/text/build_warnings.h"

#include <strings.h>

#include <algorithm>
#include <bitset>
#include <cctype>

#include "app/application.h"
#include "commands/event_commands.h"
#include "core/content.h"
#include "core/registry.h"
#include "models/collision.h"
#include "models/collision_shape.h"
#include "models/model.h"
#include "motion/animator.h"
#include "platform/input.h"
#include "tools/names/text_values.h"
#include "tools/reference/reference_table.h"

namespace vanu {

namespace {

using TWarnings = std::vector<TBuildWarning>;

// The application updates its Content once, at start-up; an animator there
// starts at most and never moves on.
void WarnContentAnimator(const TJApplication* app, const TWrittenComponent& w, TWarnings& warnings) {
  if (!app || w.Component->OwnerList != app->Content || !dynamic_cast<const TAnimatorBase*>(w.Component)) return;
  warnings.push_back({w.Line, std::string(w.Component->Info->Name) +
                                  " in the application's Content never runs: Content is updated once, at "
                                  "start-up; put it in an OnUpdate list (of the application, a state or a model)"});
}

// The content whose Producers hold c, at any depth; null when none does.
const TContent* ProducersHolding(const TJComponent* c) {
  for (const TJComponentList* list = c->OwnerList; list && list->OwnerComponent; list = c->OwnerList) {
    c = list->OwnerComponent;
    if (const auto* content = dynamic_cast<const TContent*>(c); content && content->Producers == list) return content;
  }
  return nullptr;
}

// Producers make content whenever it is first drawn or refreshed, and
// vanu-tool bitmap makes it with no game at all, where such a component is
// left out.
void WarnGameInProducers(const TWrittenComponent& w, TWarnings& warnings) {
  if (!w.Component->Info->NeedsGame) return;
  const TContent* content = ProducersHolding(w.Component);
  if (!content) return;
  warnings.push_back({w.Line, std::string(w.Component->Info->Name) + " in " + content->Info->Name +
                                  ".Producers acts on the running game while content is made: vanu-tool bitmap "
                                  "leaves it out; put it in an OnUpdate or event list"});
}

// A key's character as project text writes it: " ", "<", "\r", "\e".
std::string QuotedKeyCharacter(char c) {
  switch (c) {
    case '\r': return "\"\\r\"";
    case '\t': return "\"\\t\"";
    case '\x1b': return "\"\\e\"";
    default: return "\"" + std::string(1, c) + "\"";
  }
}

// "S, P, A, C and E"
std::string ListLetters(const std::string& keys) {
  std::string list;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) list += i + 1 == keys.size() ? " and " : ", ";
    list += static_cast<char>(std::toupper(static_cast<unsigned char>(keys[i])));
  }
  return list;
}

// Each character of Keys is a key of its own, so a key's name spelled out
// reacts to its letters.
void WarnKeyWord(const TWrittenComponent& w, TWarnings& warnings) {
  const auto* press = dynamic_cast<const TKeyPress*>(w.Component);
  if (!press || !press->Keys) return;
  const std::string keys = press->Keys;
  for (const TKeyName& word : KeyNames) {
    if (strcasecmp(press->Keys, word.Name) != 0) continue;
    const int32_t line = w.PropertyLines[FindProperty(w.Component, "Keys")->PropIndex];
    warnings.push_back({line, "KeyPress.Keys '" + keys + "' reacts to each of the keys " + ListLetters(keys) +
                                  " (each character is a key), not to the " + word.Name +
                                  " key: write " + QuotedKeyCharacter(word.Character) +
                                  " for that"});
    return;
  }
}

std::string StyleName(int style) {
  const TEnumValue* named = FindEnumValue(TEnumeration{CollisionStyleValues}, style);
  return named ? named->Name : std::to_string(style);
}

using TStyles = std::bitset<256>;  // the CollisionShape values found in one category

// A check between categories whose written models pair only shapes without
// a test finds nothing. Models the text does not write (or code moves to
// another category) are beyond a static look; categories without a written
// model are left alone.
void WarnCollision(const std::vector<TStyles>& styles, const TWrittenComponent& w, TWarnings& warnings) {
  const auto* check = dynamic_cast<const TDefineCollision*>(w.Component);
  if (!check) return;
  const int32_t a = check->CategoryA, b = check->CategoryB;
  if (a < 0 || a >= CategoryCount || b < 0 || b >= CategoryCount || styles[a].none() || styles[b].none()) return;
  std::string pairs;
  for (size_t sa = 0; sa < styles[a].size(); ++sa)
    for (size_t sb = 0; sb < styles[b].size(); ++sb) {
      if (!styles[a][sa] || !styles[b][sb]) continue;
      if (StylesHaveTest(static_cast<uint8_t>(sa), static_cast<uint8_t>(sb))) return;
      pairs += (pairs.empty() ? "" : ", ") + StyleName(static_cast<int>(sa)) + " against " +
               StyleName(static_cast<int>(sb));
    }
  warnings.push_back({w.Line, "DefineCollision of categories " + std::to_string(a) + " and " + std::to_string(b) +
                                  " never finds a collision: their models' shapes (" + pairs +
                                  ") have no test between them; give both models' CollisionShape one family "
                                  "(Rect2D; Sphere3D and Box3D; RotatedRect2D and Circle2D)"});
}

}  // namespace

std::vector<TBuildWarning> FindBuildWarnings(const std::vector<TWrittenComponent>& written) {
  TWarnings warnings;
  if (written.empty()) return warnings;
  const auto* app = dynamic_cast<const TJApplication*>(written.front().Component);
  std::vector<TStyles> styles(CategoryCount);
  for (const TWrittenComponent& w : written)
    if (const auto* model = dynamic_cast<const TModel*>(w.Component)) styles[model->Category].set(model->CollisionShape);
  for (const TWrittenComponent& w : written) {
    WarnContentAnimator(app, w, warnings);
    WarnGameInProducers(w, warnings);
    WarnKeyWord(w, warnings);
    WarnCollision(styles, w, warnings);
  }
  // Aliases write one text several times: its warnings count once.
  std::sort(warnings.begin(), warnings.end(), [](const TBuildWarning& x, const TBuildWarning& y) {
    return x.Line != y.Line ? x.Line < y.Line : x.Message < y.Message;
  });
  auto same = [](const TBuildWarning& x, const TBuildWarning& y) { return x.Line == y.Line && x.Message == y.Message; };
  warnings.erase(std::unique(warnings.begin(), warnings.end(), same), warnings.end());
  return warnings;
}

}  // namespace vanu
