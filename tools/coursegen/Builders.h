// The coursegen's small JSON builders: the pieces every part of the scene data is made of
// (vectors rounded to millimetres, references, objects with components and children) and
// the writer that lays the files out.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace coursegen {

using rw::Vec2;
using rw::Vec3;
using Json = nlohmann::ordered_json;

// Where the race scene keeps the craft and the time trial; bindings and references use them.
inline const std::string kBoat = "/Player/Boat";
inline const std::string kTimeTrial = "/TimeTrial";

double round3(double v);
Json vec(Vec3 v);
Json vec2(float x, float y);
Json color(float r, float g, float b, float a = 1);
Json path(const std::string& p);
Json templ(const std::string& name);
Json asset(const std::string& name);
// A list of the assets prefix0 .. prefix(n-1).
Json assets(const std::string& prefix, int n);

Json object(const std::string& name);
Json& components(Json& o);
Json& children(Json& o);
void add(Json& o, const std::string& type, Json fields = Json::object());
Json& child(Json& parent, Json o);
void place(Json& o, Vec3 position, float heading = 0);

Json meshRenderer(const std::string& mesh, const std::string& material);
// An object that only shows a mesh.
Json look(const std::string& name, const std::string& mesh, const std::string& material);

// JSON with two-space indents, short arrays of numbers kept on one line so a course
// change reads as a small diff.
void write(const Json& j, int indent, std::string& out);

}  // namespace coursegen
