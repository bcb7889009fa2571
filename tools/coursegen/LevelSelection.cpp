#include "LevelSelection.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "race/CourseTable.h"

namespace coursegen {
namespace {

const std::string kLevels = "/Canvas/LevelSelectionPanel/Levels";
constexpr int kColumns = 5;
constexpr int kColumnStep = 170;  // between button centres, pixels
// Room under each button for its best time, the next medal to race for and the world's
// record.
constexpr int kRowStep = 222;
constexpr int kFirstRowY = 110;

// The front end's numbers are whole where they can be, as the file has always had them.
Json num(double v) {
  const double r = round3(v);
  if (r == std::floor(r)) return static_cast<int>(r);
  return r;
}
Json pair(double x, double y) { return Json::array({num(x), num(y)}); }
Json rgba(double r, double g, double b, double a) {
  return Json::array({num(r), num(g), num(b), num(a)});
}

Json uiRect(Json anchor, Json offset, Json size) {
  return Json{{"anchorMin", anchor}, {"anchorMax", anchor}, {"offset", offset}, {"size", size}};
}
Json filling(Json offset, Json size) {
  return Json{
      {"anchorMin", pair(0, 0)}, {"anchorMax", pair(1, 1)}, {"offset", offset}, {"size", size}};
}
Json component(const std::string& type, Json fields) {
  return Json{{"type", type}, {"fields", std::move(fields)}};
}
Json text(const std::string& words, int fontSize, Json color) {
  return component("UiText",
                   Json{{"text", words}, {"fontSize", fontSize}, {"color", color}, {"bold", true}});
}
Json picture(const std::string& sprite, bool takesPointer) {
  return component("UiImage", Json{{"raycastTarget", takesPointer}, {"sprite", sprite}});
}
Json menuCall(const std::string& op, int arg) {
  return Json{{"target", path("/Menu")}, {"type", "MenuManager"}, {"op", op}, {"arg", arg}};
}

// A picture on the button, hidden until the menu has something to show.
Json mark(const std::string& name, const std::string& sprite, Json offset, int size, bool shown) {
  Json o = object(name);
  if (!shown) o["active"] = false;
  o["components"] =
      Json::array({component("UiRect", uiRect(pair(0.5, 0.5), std::move(offset), pair(size, size))),
                   picture(sprite, false)});
  return o;
}
// A badge in a corner of the button.
Json badge(const std::string& name, const std::string& sprite, int x, bool shown) {
  return mark(name, sprite, pair(x, 50), 52, shown);
}

Json levelButton(int level) {
  const std::string name = "Level" + std::to_string(level);
  const int quota = rw::courseRingQuota(level);
  const int column = level % kColumns, row = level / kColumns;
  const double x = (column - (kColumns - 1) / 2.0) * kColumnStep;
  Json button = object(name);
  button["components"] = Json::array(
      {component("UiRect",
                 uiRect(pair(0.5, 0.5), pair(x, kFirstRowY - row * kRowStep), pair(140, 140))),
       picture("ui_level_button", true),
       component("UiButton", Json{{"interactable", false},
                                  {"onClick", Json::array({menuCall("LevelRingsSelection", quota),
                                                           menuCall("LevelSelection", level)})}}),
       component("LevelLock", Json{{"Lock", path("./Lock")}})});
  Json number = object("Label");
  number["components"] = Json::array({component("UiRect", filling(pair(0, 12), pair(0, 0))),
                                      text(std::to_string(level + 1), 56, rgba(1, 1, 1, 1))});
  Json rings = object("Rings");
  rings["components"] =
      Json::array({component("UiRect", filling(pair(0, -40), pair(0, -100))),
                   text(std::to_string(quota) + " rings", 20, rgba(1, 0.9, 0.5, 1))});
  Json best = object("Best");
  best["active"] = false;
  // The course's best time is read at a glance: never under 14 points on a small screen.
  Json bestText = text("", 22, rgba(1, 0.92, 0.6, 1));
  bestText["fields"]["minFontSize"] = 14;
  best["components"] =
      Json::array({component("UiRect", uiRect(pair(0.5, 0.5), pair(0, -88), pair(150, 28))),
                   std::move(bestText)});
  // Under the best time, the next medal to race for: its mark and its time.
  Json next = object("NextMedal");
  next["active"] = false;
  next["components"] =
      Json::array({component("UiRect", uiRect(pair(0.5, 0.5), pair(12, -113), pair(130, 22))),
                   text("", 17, rgba(0.8, 0.95, 1, 1))});
  // The world record and the player's place, under those, shown with a board set.
  Json world = object("World");
  world["active"] = false;
  world["components"] =
      Json::array({component("UiRect", uiRect(pair(0.5, 0.5), pair(0, -136), pair(170, 18))),
                   text("", 15, rgba(0.75, 0.95, 1, 1))});
  // Once the course's gold is won, the switch of "race the author" takes the padlock's
  // corner: a ghost picture with its own button, so choosing does not start the race. The
  // button is a clear area on the picture that grows to a thumb's size where the picture is
  // smaller, so the ghost keeps its own size on a small screen.
  Json author = badge("Author", "icon_ghost_off", 50, false);
  Json press = object("Press");
  press["components"] = Json::array(
      {component("UiRect", filling(pair(0, 0), pair(0, 0))),
       component("UiImage", Json{{"raycastTarget", true}, {"color", rgba(1, 1, 1, 0)}}),
       component("UiButton", Json{{"onClick", Json::array({Json{{"target", path(kLevels)},
                                                                {"type", "AuthorChoice"},
                                                                {"op", "Toggle"},
                                                                {"arg", level}}})}})});
  author["children"] = Json::array({std::move(press)});
  // On a short screen the button is small and its neighbours close: the ghost sits on the
  // button's top edge, above its number, and its thumb-sized area stays clear of the next
  // button.
  author["components"].push_back(
      component("UiCompact", uiRect(pair(0.5, 0.5), pair(30, 70), pair(52, 52))));
  button["children"] =
      Json::array({std::move(number), std::move(rings), badge("Lock", "icon_lock", 50, true),
                   std::move(author), badge("Medal", "medal_gold", -50, false), std::move(best),
                   mark("NextMark", "medal_bronze", pair(-62, -113), 30, false), std::move(next),
                   std::move(world)});
  return button;
}

// The object at `objectPath` ("/A/B") among the scene's root objects, or null.
Json* find(Json& scene, const std::string& objectPath) {
  Json* list = &scene["objects"];
  Json* found = nullptr;
  std::istringstream names(objectPath.substr(1));
  for (std::string name; std::getline(names, name, '/');) {
    found = nullptr;
    if (!list->is_array()) return nullptr;
    for (Json& o : *list)
      if (o.value("name", "") == name) {
        found = &o;
        break;
      }
    if (!found) return nullptr;
    list = &(*found)["children"];
  }
  return found;
}

}  // namespace

Json levelTable() {
  Json buttons = Json::array(), bests = Json::array(), medals = Json::array(),
       nexts = Json::array(), nextMarks = Json::array(), worlds = Json::array(),
       authors = Json::array(), levelButtons = Json::array();
  for (int level = 0; level < rw::kCourseCount; ++level) {
    const std::string at = kLevels + "/Level" + std::to_string(level);
    buttons.push_back(path(at));
    bests.push_back(path(at + "/Best"));
    medals.push_back(path(at + "/Medal"));
    nexts.push_back(path(at + "/NextMedal"));
    nextMarks.push_back(path(at + "/NextMark"));
    worlds.push_back(path(at + "/World"));
    authors.push_back(path(at + "/Author"));
    levelButtons.push_back(levelButton(level));
  }
  Json records{
      {"buttons", buttons},
      {"bestTexts", std::move(bests)},
      {"medals", std::move(medals)},
      {"medalSprites", Json::array({"medal_bronze", "medal_silver", "medal_gold", "medal_wake"})},
      {"nextTexts", std::move(nexts)},
      {"nextMarks", std::move(nextMarks)}};
  Json world{{"buttons", buttons}, {"worldTexts", std::move(worlds)}};
  Json author{{"buttons", buttons},
              {"switches", std::move(authors)},
              {"onSprite", "icon_ghost_on"},
              {"offSprite", "icon_ghost_off"},
              {"clickSource", path("/ButtonClick")},
              {"click", "Button"}};
  Json table = object("Levels");
  table["components"] = Json::array({component("UiRect", filling(pair(0, 0), pair(0, 0))),
                                     component("LevelRecords", std::move(records)),
                                     component("WorldRecords", std::move(world)),
                                     component("AuthorChoice", std::move(author))});
  table["children"] = std::move(levelButtons);
  return table;
}

bool withLevelTable(const std::string& scene, std::string& out, std::string& error) {
  std::string header, body;
  std::istringstream lines(scene);
  for (std::string line; std::getline(lines, line);)
    (body.empty() && line.rfind("//", 0) == 0 ? header : body) += line + "\n";
  Json parsed = Json::parse(body, nullptr, false);
  if (parsed.is_discarded()) {
    error = "is not JSON coursegen can read (comments belong in its first lines only)";
    return false;
  }
  Json* table = find(parsed, kLevels);
  if (!table) {
    error = "has no level table at " + kLevels;
    return false;
  }
  *table = levelTable();
  out = header + parsed.dump(1) + "\n";
  return true;
}

}  // namespace coursegen
