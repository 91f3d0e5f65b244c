#include "engine/SceneLoader.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/JsonFile.h"
#include "platform/World.h"

namespace snow {

using nlohmann::json;

const std::vector<std::string>& builtInTags() {
  static const std::vector<std::string> tags = {
      "Untagged", "MainCamera", "Player", "Enemy", "fire", "Ignore Ragdoll", "destroy",
      "basket", "box", "truck", "obstacle", "End", "pole", "Music", "Respawn", "Finish"};
  return tags;
}

namespace {

struct PendingComponent {
  Component* component;
  const json* node;
  SceneObject* object;  // its path is worked out only for a message
};

// kMaxObjectDepth is the deepest nesting of children the loader builds. The
// shipped scenes use a dozen levels; the cap keeps a hostile file from
// driving the builder (and everything that walks the tree) arbitrarily deep.

// Longest path or message part quoted (a path 256 levels deep fits).
constexpr size_t kMaxQuoted = 1024;

std::string pathUnder(const SceneObject* parent) { return parent ? parent->path() : "/"; }

class Builder : public ResolveContext {
 public:
  Builder(const TypeRegistry& types, World& world, std::string file, const std::vector<SceneObject*>& kept)
      : types_(types), world_(world), file_(std::move(file)), kept_(kept) {}

  // Paths and texts from the file are quoted as excerpts: a hostile name
  // of a megabyte does not make a message of one.
  [[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SceneError("scene " + file_ + ": " + (where.empty() ? "" : excerpt(where, kMaxQuoted) + ": ") +
                     excerpt(what, kMaxQuoted));
  }

  std::vector<std::unique_ptr<SceneObject>> run(const std::string& text) {
    // Sources added in memory (a patched scene, the fuzzer's) meet the
    // same cap as files.
    if (text.size() > kMaxSceneBytes) fail("", "larger than " + std::to_string(kMaxSceneBytes) + " bytes");
    json doc;
    std::string why;
    JsonRules rules;
    rules.maxDepth = kMaxSceneJsonDepth;
    switch (parseStrictJson(text, rules, doc, why)) {
      case JsonProblem::None:
        break;
      case JsonProblem::Syntax:
        fail("", "not valid JSON: " + why);
      case JsonProblem::Limit:
        fail("", why);
    }
    return build(doc);
  }

  // The objects of a parsed scene: from run(), or from a document a caller
  // parsed and patched itself (the --level start).
  std::vector<std::unique_ptr<SceneObject>> build(const json& doc) {
    if (!doc.is_object()) fail("", "the file must hold a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "tags" && it.key() != "materials" && it.key() != "objects" && it.key() != "comment")
        fail("", "unknown key " + excerpt(it.key()));
    }
    for (const auto& t : builtInTags()) tags_.insert(t);
    if (doc.contains("tags")) {
      if (!doc["tags"].is_array()) fail("tags", "expected an array of strings");
      for (const auto& t : doc["tags"]) {
        if (!t.is_string()) fail("tags", "expected an array of strings");
        tags_.insert(t.get<std::string>());
      }
    }
    if (doc.contains("materials")) readMaterials(doc["materials"]);
    if (!doc.contains("objects") || !doc["objects"].is_array()) fail("", "missing \"objects\" array");

    // Top-level names are unique within the file. A kept object (the music
    // object of an earlier menu) may share its name with one of the new
    // scene: that scene's own references resolve to its own objects first,
    // and the duplicate usually removes itself as it is created.
    std::vector<std::unique_ptr<SceneObject>> tops;
    std::set<std::string> topNames;
    for (const auto& node : doc["objects"]) {
      auto o = buildObject(node, nullptr, 1);
      if (!topNames.insert(o->name()).second)
        fail("object /" + o->name(), "another top-level object has this name");
      tops_.push_back(o.get());
      tops.push_back(std::move(o));
    }
    // Fields are read once every object exists, so references can point
    // anywhere in the scene.
    for (const auto& p : pending_) readFields(p);
    for (const auto& p : pending_) runChecks(p);
    return tops;
  }

  // --- ResolveContext ---
  SceneObject* objectAt(const std::string& path) override {
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::string rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string top = rest.substr(0, slash);
    auto search = [&](SceneObject* t) -> SceneObject* {
      if (t->name() != top) return nullptr;
      if (slash == std::string::npos) return t;
      return t->findChild(rest.substr(slash + 1));
    };
    for (SceneObject* t : tops_)
      if (SceneObject* f = search(t)) return f;
    for (SceneObject* t : kept_)
      if (SceneObject* f = search(t)) return f;
    return nullptr;
  }
  MaterialRef material(const std::string& name) override {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
  }
  std::vector<Component*> componentsOf(SceneObject& object) override {
    std::vector<Component*> out;
    for (const auto& c : object.components()) out.push_back(c.get());
    return out;
  }

 private:
  void readMaterials(const json& m) {
    if (!m.is_object()) fail("materials", "expected an object of materials by name");
    for (auto it = m.begin(); it != m.end(); ++it) {
      std::string where = "material " + excerpt(it.key());
      const json& v = it.value();
      if (!v.is_object()) fail(where, "expected an object");
      auto mat = std::make_shared<Material>();
      mat->name = it.key();
      for (auto f = v.begin(); f != v.end(); ++f) {
        std::string err;
        if (f.key() == "color")
          err = FieldCodec<Vec4>::read(f.value(), *this, mat->color);
        else if (f.key() == "texture")
          err = FieldCodec<std::string>::read(f.value(), *this, mat->texture);
        else if (f.key() == "emission")
          err = FieldCodec<float>::read(f.value(), *this, mat->emission);
        else
          err = "unknown key";
        if (!err.empty()) fail(where, "field " + f.key() + ": " + err);
      }
      materials_[it.key()] = mat;
    }
  }

  // Builds one object and, one level deeper each, its children: `depth` is
  // 1 for a top-level object and never passes kMaxObjectDepth. Paths for
  // messages are made only when there is a message (a path per level would
  // cost memory by the square of the depth).
  std::unique_ptr<SceneObject> buildObject(const json& node, SceneObject* parent, int depth) {
    if (!node.is_object()) fail("object under " + pathUnder(parent), "expected an object");
    if (!node.contains("name") || !node["name"].is_string() || node["name"].get<std::string>().empty())
      fail("object under " + pathUnder(parent), "field name: expected a non-empty string");
    const std::string& name = node["name"].get_ref<const std::string&>();
    auto o = std::make_unique<SceneObject>(world_, name);
    if (parent) o->setParentPointer(parent);
    auto where = [&] { return "object " + o->path(); };
    if (name.find('/') != std::string::npos) fail(where(), "field name: a name may not hold '/'");

    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      std::string err;
      if (k == "name" || k == "components" || k == "children" || k == "comment") {
        continue;
      } else if (k == "tag") {
        if (!v.is_string()) err = "expected a string";
        else if (!tags_.count(v.get<std::string>())) err = "unknown tag " + excerpt(v.get<std::string>()) + " (declare it under \"tags\")";
        else o->setTag(v.get<std::string>());
      } else if (k == "active") {
        bool a = true;
        err = FieldCodec<bool>::read(v, *this, a);
        o->setActive(a);
      } else if (k == "position") {
        Vec3 p{0.0f};
        err = FieldCodec<Vec3>::read(v, *this, p);
        o->setLocalPosition(p);
      } else if (k == "rotation") {
        Vec3 r{0.0f};
        err = FieldCodec<Vec3>::read(v, *this, r);
        o->setLocalEulerAngles(r);
      } else if (k == "scale") {
        Vec3 s{1.0f};
        err = FieldCodec<Vec3>::read(v, *this, s);
        o->setLocalScale(s);
      } else {
        err = "unknown key";
      }
      if (!err.empty()) fail(where(), "field " + excerpt(k) + ": " + err);
    }

    if (node.contains("components")) {
      const json& comps = node["components"];
      if (!comps.is_array()) fail(where(), "field components: expected an array");
      for (const auto& cs : comps) {
        if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
          fail(where(), "field components: each component needs a \"type\"");
        std::string type = cs["type"].get<std::string>();
        const TypeInfo* info = types_.find(type);
        if (!info) fail(where(), "field components: unknown component type " + excerpt(type));
        auto c = types_.create(*info);
        Component* raw = o->addComponent(std::move(c));
        pending_.push_back(PendingComponent{raw, &cs, o.get()});
      }
    }
    if (node.contains("children")) {
      const json& kids = node["children"];
      if (!kids.is_array()) fail(where(), "field children: expected an array");
      if (!kids.empty() && depth >= kMaxObjectDepth)
        fail(where(), "field children: objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      std::set<std::string> names;
      for (const auto& ks : kids) {
        auto child = buildObject(ks, o.get(), depth + 1);
        if (!names.insert(child->name()).second)
          fail("object " + child->path(), "a sibling has the same name");
        o->adoptChild(std::move(child));
      }
    }
    return o;
  }

  void readFields(const PendingComponent& p) {
    const TypeInfo& info = *p.component->typeInfo();
    auto where = [&] { return "object " + p.object->path(); };
    for (auto it = p.node->begin(); it != p.node->end(); ++it) {
      const std::string& k = it.key();
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        bool e = true;
        std::string err = FieldCodec<bool>::read(it.value(), *this, e);
        if (!err.empty()) fail(where(), "field enabled: " + err);
        p.component->setEnabledRaw(e);
        continue;
      }
      const FieldInfo* f = info.findField(k);
      if (!f) fail(where(), "field " + excerpt(k) + ": " + info.name + " has no such field");
      std::string err = f->assign(*p.component, it.value(), *this);
      if (!err.empty()) fail(where(), "field " + excerpt(k) + ": " + err);
    }
  }

  void runChecks(const PendingComponent& p) {
    const TypeInfo& info = *p.component->typeInfo();
    for (const auto& check : info.checks) {
      std::string err = check(*p.component);
      if (!err.empty()) fail("object " + p.object->path(), info.name + ": " + err);
    }
  }

  const TypeRegistry& types_;
  World& world_;
  std::string file_;
  const std::vector<SceneObject*>& kept_;
  std::set<std::string> tags_;
  std::map<std::string, MaterialRef> materials_;
  std::vector<SceneObject*> tops_;
  std::vector<PendingComponent> pending_;
};

}  // namespace

std::vector<std::unique_ptr<SceneObject>> SceneLoader::load(const std::string& fileLabel, const std::string& text,
                                                            const std::vector<SceneObject*>& kept) {
  Builder b(types_, world_, fileLabel, kept);
  return b.run(text);
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::load(const std::string& fileLabel, const nlohmann::json& doc,
                                                            const std::vector<SceneObject*>& kept) {
  Builder b(types_, world_, fileLabel, kept);
  return b.build(doc);
}

}  // namespace snow
