#include "controls/window_template.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "controls/json_location.h"
#include "resources/endpoint_settings.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

using Json = nlohmann::json;

// Parse failures carry their message up to the caller; nothing else throws here.
struct TemplateError {
  std::string message;
  std::vector<std::string> path;  // where in the JSON, for the line number
};

// Reads one template, keeping the JSON path of the value being read so that an error
// can name its line.
class TemplateReader {
 public:
  explicit TemplateReader(const TemplateContext& context) : context_(context) {}

  WindowTemplate ReadWindow(const Json& root);

 private:
  // Enters `key` (an object key or an array index) for the life of the scope.
  class Scope {
   public:
    Scope(TemplateReader& reader, std::string key) : reader_(reader) {
      reader_.path_.push_back(std::move(key));
    }
    ~Scope() { reader_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TemplateReader& reader_;
  };

  [[noreturn]] void Fail(const std::string& message) const { throw TemplateError{message, path_}; }

  void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                 const std::string& where);
  int ReadInt(const Json& value, const std::string& where);
  bool ReadBool(const Json& value, const std::string& where);
  std::string ReadString(const Json& value, const std::string& where);
  Text ReadText(const Json& value, const std::string& where);
  Colour ReadColour(const Json& value, const std::string& where);
  OptionalFont ReadFont(const Json& value, const std::string& where);
  ByteSet ReadImage(const Json& value, const std::string& where);
  std::vector<TabPage> ReadPages(const Json& value, const std::string& where);
  SettingValue ReadSetting(const SettingField& field, const Json& value, const std::string& where);
  void ReadSettingsAndEvents(const Json& object, ControlTemplate& control,
                             const std::string& where);
  void ReadGeometry(const Json& object, ControlTemplate& control, const std::string& where);
  ControlTemplate ReadControl(const Json& object, std::size_t index);
  void CheckTree(const WindowTemplate& window);

  const TemplateContext& context_;
  std::vector<std::string> path_;
};

void TemplateReader::CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                               const std::string& where) {
  if (!object.is_object()) Fail(where + ": expected an object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key == name;
    if (known) continue;
    Scope scope(*this, key);
    Fail(where + ": unknown key \"" + key + "\"");
  }
}

int TemplateReader::ReadInt(const Json& value, const std::string& where) {
  if (!value.is_number_integer()) Fail(where + ": expected an integer");
  const auto number = value.get<long long>();
  if (number < INT_MIN || number > INT_MAX) Fail(where + ": integer out of range");
  return static_cast<int>(number);
}

bool TemplateReader::ReadBool(const Json& value, const std::string& where) {
  if (!value.is_boolean()) Fail(where + ": expected true or false");
  return value.get<bool>();
}

std::string TemplateReader::ReadString(const Json& value, const std::string& where) {
  if (!value.is_string()) Fail(where + ": expected a string");
  return value.get<std::string>();
}

// Expands ${Name} from the program's settings and converts the result to GBK.
Text TemplateReader::ReadText(const Json& value, const std::string& where) {
  const std::string utf8 = ReadString(value, where);
  std::string expanded;
  for (std::size_t i = 0; i < utf8.size();) {
    if (utf8.compare(i, 2, "${") == 0) {
      const std::size_t end = utf8.find('}', i);
      if (end == std::string::npos) Fail(where + ": unterminated ${");
      const std::string name = utf8.substr(i + 2, end - i - 2);
      const auto setting = SettingByName(name);
      if (!setting) Fail(where + ": unknown setting ${" + name + "}");
      expanded.append(*setting);
      i = end + 1;
    } else {
      expanded.push_back(utf8[i++]);
    }
  }
  auto gbk = Utf8ToGbkExact(expanded);
  if (!gbk) Fail(where + ": text has a character without a GBK code");
  return *gbk;
}

Colour TemplateReader::ReadColour(const Json& value, const std::string& where) {
  if (value.is_string() && value.get<std::string>() == "default") return Colour::Default();
  if (!value.is_array() || value.size() != 3) Fail(where + ": expected \"default\" or [r, g, b]");
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = ReadInt(value[i], where);
    if (rgb[i] < 0 || rgb[i] > 255) Fail(where + ": colour component out of 0..255");
  }
  return Colour::Rgb(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                     static_cast<std::uint8_t>(rgb[2]));
}

OptionalFont TemplateReader::ReadFont(const Json& value, const std::string& where) {
  CheckKeys(value,
            {"height", "width", "escapement", "orientation", "weight", "italic", "underline",
             "strikeOut", "faceName"},
            where);
  LogFont font;
  auto int_field = [&](const char* key, int& out) {
    if (!value.contains(key)) return;
    Scope scope(*this, key);
    out = ReadInt(value[key], where + "." + key);
  };
  auto bool_field = [&](const char* key, bool& out) {
    if (!value.contains(key)) return;
    Scope scope(*this, key);
    out = ReadBool(value[key], where + "." + key);
  };
  int_field("height", font.height);
  int_field("width", font.width);
  int_field("escapement", font.escapement);
  int_field("orientation", font.orientation);
  int_field("weight", font.weight);
  bool_field("italic", font.italic);
  bool_field("underline", font.underline);
  bool_field("strikeOut", font.strike_out);
  if (value.contains("faceName")) {
    Scope scope(*this, "faceName");
    font.face_name = ReadString(value["faceName"], where + ".faceName");
    if (font.face_name.size() > 31) Fail(where + ".faceName: longer than 31 bytes");
  }
  return font;
}

ByteSet TemplateReader::ReadImage(const Json& value, const std::string& where) {
  const std::string name = ReadString(value, where);
  const std::optional<ImageResource> image = TemplateImageNamed(name);
  const auto bytes =
      image ? FindImage(context_.resources, *image) : std::span<const std::uint8_t>();
  if (bytes.empty()) Fail(where + ": unknown image \"" + name + "\"");
  return ByteSet(bytes.begin(), bytes.end());
}

std::vector<TabPage> TemplateReader::ReadPages(const Json& value, const std::string& where) {
  if (!value.is_array()) Fail(where + ": expected an array of pages");
  std::vector<TabPage> pages;
  for (std::size_t i = 0; i < value.size(); ++i) {
    Scope scope(*this, std::to_string(i));
    const std::string page_where = where + "[" + std::to_string(i) + "]";
    CheckKeys(value[i], {"title", "controls"}, page_where);
    TabPage page;
    if (value[i].contains("title")) {
      Scope title(*this, "title");
      page.title = ReadText(value[i]["title"], page_where);
    }
    if (value[i].contains("controls")) {
      Scope controls(*this, "controls");
      const Json& names = value[i]["controls"];
      if (!names.is_array()) Fail(page_where + ".controls: expected an array");
      for (const Json& name : names) page.controls.push_back(ReadString(name, page_where));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

SettingValue TemplateReader::ReadSetting(const SettingField& field, const Json& value,
                                         const std::string& where) {
  switch (field.type) {
    case SettingType::kBool: return ReadBool(value, where);
    case SettingType::kInt: return std::clamp(ReadInt(value, where), field.min, field.max);
    case SettingType::kText: return ReadText(value, where);
    case SettingType::kColour: return ReadColour(value, where);
    case SettingType::kFont: return ReadFont(value, where);
    case SettingType::kImage: return ReadImage(value, where);
    case SettingType::kPages: return ReadPages(value, where);
  }
  Fail(where + ": unsupported setting type");
}

void TemplateReader::ReadSettingsAndEvents(const Json& object, ControlTemplate& control,
                                           const std::string& where) {
  const KindDescriptor& kind = *control.kind;
  std::unique_ptr<KindSettings> settings = kind.settings.make_defaults();
  if (object.contains("settings")) {
    Scope settings_scope(*this, "settings");
    const Json& stored = object["settings"];
    if (!stored.is_object()) Fail(where + ".settings: expected an object");
    for (const auto& [key, value] : stored.items()) {
      Scope scope(*this, key);
      const SettingField* field = kind.settings.Find(key);
      if (!field) Fail(where + ": " + std::string(kind.name) + " has no setting \"" + key + "\"");
      field->store(*settings, ReadSetting(*field, value, where + "." + key));
    }
  }
  control.settings = std::move(settings);
  if (object.contains("events")) {
    Scope events_scope(*this, "events");
    const Json& events = object["events"];
    if (!events.is_object()) Fail(where + ".events: expected an object");
    for (const auto& [key, value] : events.items()) {
      Scope scope(*this, key);
      const auto number = kind.EventNumber(key);
      if (!number) Fail(where + ": " + std::string(kind.name) + " has no event \"" + key + "\"");
      const std::string handler = ReadString(value, where + ".events." + key);
      if (context_.is_handler && !context_.is_handler(handler)) {
        Fail(where + ".events." + key + ": \"" + handler + "\" is not a handler of this window");
      }
      control.events[*number] = handler;
    }
  }
}

void TemplateReader::ReadGeometry(const Json& object, ControlTemplate& control,
                                  const std::string& where) {
  for (const char* key : {"left", "top", "width", "height"}) {
    if (!object.contains(key)) Fail(where + ": missing \"" + key + "\"");
  }
  auto read = [&](const char* key) {
    Scope scope(*this, key);
    return ReadInt(object[key], where + "." + key);
  };
  control.left = read("left");
  control.top = read("top");
  control.width = read("width");
  control.height = read("height");
  if (control.width < 0 || control.height < 0) Fail(where + ": negative size");
}

ControlTemplate TemplateReader::ReadControl(const Json& object, std::size_t index) {
  std::string where = "controls[" + std::to_string(index) + "]";
  CheckKeys(object,
            {"name", "kind", "parent", "left", "top", "width", "height", "visible", "disabled",
             "tabStop", "tabOrder", "settings", "events"},
            where);
  ControlTemplate control;
  if (!object.contains("name")) Fail(where + ": missing \"name\"");
  {
    Scope scope(*this, "name");
    control.name = ReadString(object["name"], where + ".name");
    if (control.name.empty()) Fail(where + ": empty name");
  }
  where = "control \"" + control.name + "\"";
  if (!object.contains("kind")) Fail(where + ": missing \"kind\"");
  {
    Scope scope(*this, "kind");
    const std::string kind_name = ReadString(object["kind"], where + ".kind");
    control.kind = FindKind(kind_name);
    if (!control.kind || control.kind == &WindowKind())
      Fail(where + ": unknown kind \"" + kind_name + "\"");
  }
  auto read = [&](const char* key, auto reader, auto& out) {
    if (!object.contains(key)) return;
    Scope scope(*this, key);
    out = (this->*reader)(object[key], where);
  };
  read("parent", &TemplateReader::ReadString, control.parent);
  ReadGeometry(object, control, where);
  read("visible", &TemplateReader::ReadBool, control.visible);
  read("disabled", &TemplateReader::ReadBool, control.disabled);
  read("tabStop", &TemplateReader::ReadBool, control.tab_stop);
  read("tabOrder", &TemplateReader::ReadInt, control.tab_order);
  ReadSettingsAndEvents(object, control, where);
  return control;
}

// Cross-control rules: unique names, parents that exist and contain, tab pages.
void TemplateReader::CheckTree(const WindowTemplate& window) {
  std::map<std::string, std::size_t, std::less<>> by_name;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    Scope scope(*this, std::to_string(i));
    if (!by_name.emplace(window.controls[i].name, i).second)
      Fail("control \"" + window.controls[i].name + "\": name used twice");
  }
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    Scope scope(*this, std::to_string(i));
    const ControlTemplate& control = window.controls[i];
    if (!control.parent.empty()) {
      const auto parent = by_name.find(control.parent);
      if (parent == by_name.end())
        Fail("control \"" + control.name + "\": unknown parent \"" + control.parent + "\"");
      if (!window.controls[parent->second].kind->container)
        Fail("control \"" + control.name + "\": parent \"" + control.parent +
             "\" is not a container");
    }
    if (control.kind->check) {
      const std::string error = control.kind->check(control, window);
      if (!error.empty()) Fail(error);
    }
  }
  // Parents must not form a cycle: walk up from each control.
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    Scope scope(*this, std::to_string(i));
    const ControlTemplate* current = &window.controls[i];
    for (std::size_t steps = 0; !current->parent.empty(); ++steps) {
      if (steps > window.controls.size())
        Fail("control \"" + window.controls[i].name + "\": parent cycle");
      current = &window.controls[by_name.at(current->parent)];
    }
  }
}

WindowTemplate TemplateReader::ReadWindow(const Json& root) {
  CheckKeys(root, {"identity", "window", "controls"}, "template");
  if (!root.contains("identity")) Fail("template: missing \"identity\"");
  WindowTemplate window;
  std::string identity;
  {
    Scope scope(*this, "identity");
    identity = ReadString(root["identity"], "identity");
    const auto id = WindowIdFromName(identity);
    if (!id) Fail("template: unknown identity \"" + identity + "\"");
    window.identity = *id;
  }
  if (!root.contains("window")) Fail("template: missing \"window\"");
  {
    Scope scope(*this, "window");
    const Json& frame = root["window"];
    CheckKeys(frame, {"left", "top", "width", "height", "settings", "events"}, "window");
    window.window.name = identity;
    window.window.kind = &WindowKind();
    ReadGeometry(frame, window.window, "window");
    ReadSettingsAndEvents(frame, window.window, "window");
  }
  if (root.contains("controls")) {
    Scope scope(*this, "controls");
    const Json& controls = root["controls"];
    if (!controls.is_array()) Fail("template: \"controls\" must be an array");
    for (std::size_t i = 0; i < controls.size(); ++i) {
      Scope control_scope(*this, std::to_string(i));
      window.controls.push_back(ReadControl(controls[i], i));
    }
    CheckTree(window);
  }
  return window;
}

}  // namespace

ControlTemplate MakeControlTemplate(const KindDescriptor& kind, std::string name, int left, int top,
                                    int width, int height) {
  ControlTemplate t;
  t.kind = &kind;
  t.name = std::move(name);
  t.left = left;
  t.top = top;
  t.width = width;
  t.height = height;
  t.tab_stop = kind.takes_focus;
  t.settings = kind.settings.make_defaults();
  return t;
}

const ControlTemplate* WindowTemplate::Find(std::string_view name) const {
  for (const ControlTemplate& control : controls)
    if (control.name == name) return &control;
  return nullptr;
}

TemplateParseResult ParseWindowTemplate(std::string_view json, const TemplateContext& context) {
  TemplateParseResult result;
  const Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.error = "not valid JSON";
    return result;
  }
  try {
    result.window = TemplateReader(context).ReadWindow(root);
  } catch (const TemplateError& error) {
    result.error =
        "line " + std::to_string(LineOfJsonPath(json, error.path)) + ": " + error.message;
  }
  if (result.window) {
    // Controls remember their line, for messages about them later (a missing binding).
    for (std::size_t i = 0; i < result.window->controls.size(); ++i) {
      const std::string path[] = {"controls", std::to_string(i)};
      result.window->controls[i].line = LineOfJsonPath(json, path);
    }
  }
  return result;
}

TemplateSetResult LoadTemplateSet(const TemplateContext& context) {
  TemplateSetResult result;
  TemplateSet templates;
  for (const EmbeddedResource& resource : context.resources) {
    if (!resource.name.starts_with("templates/") || !resource.name.ends_with(".json")) continue;
    const std::string_view json(reinterpret_cast<const char*>(resource.bytes.data()),
                                resource.bytes.size());
    TemplateParseResult parsed = ParseWindowTemplate(json, context);
    if (!parsed.window) {
      result.error = std::string(resource.name) + ", " + parsed.error;
      return result;
    }
    const WindowId id = parsed.window->identity;
    if (!templates.emplace(id, std::move(*parsed.window)).second) {
      result.error =
          std::string(resource.name) + ": a second template for " + std::string(WindowIdName(id));
      return result;
    }
  }
  result.templates = std::move(templates);
  return result;
}

}  // namespace varnelo
