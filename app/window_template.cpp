#include "app/window_template.h"

#include <nlohmann/json.hpp>

#include <set>

#include "resources/endpoint_settings.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

using Json = nlohmann::json;

// Parse failures carry their message up to the caller; nothing else throws here.
struct TemplateError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw TemplateError{std::move(message)}; }

void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
  if (!object.is_object()) Fail(where + ": expected an object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key == name;
    if (!known) Fail(where + ": unknown key \"" + key + "\"");
  }
}

int ReadInt(const Json& value, const std::string& where) {
  if (!value.is_number_integer()) Fail(where + ": expected an integer");
  const auto number = value.get<long long>();
  if (number < INT_MIN || number > INT_MAX) Fail(where + ": integer out of range");
  return static_cast<int>(number);
}

bool ReadBool(const Json& value, const std::string& where) {
  if (!value.is_boolean()) Fail(where + ": expected true or false");
  return value.get<bool>();
}

std::string ReadString(const Json& value, const std::string& where) {
  if (!value.is_string()) Fail(where + ": expected a string");
  return value.get<std::string>();
}

// Expands ${Name} from the program's settings and converts the result to GBK.
Text ReadText(const Json& value, const std::string& where) {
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

Colour ReadColour(const Json& value, const std::string& where) {
  if (value.is_string() && value.get<std::string>() == "default") return Colour::Default();
  if (!value.is_array() || value.size() != 3) Fail(where + ": expected \"default\" or [r, g, b]");
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = ReadInt(value[i], where);
    if (rgb[i] < 0 || rgb[i] > 255) Fail(where + ": colour component out of 0..255");
  }
  return Colour::Rgb(rgb[0], rgb[1], rgb[2]);
}

OptionalFont ReadFont(const Json& value, const std::string& where) {
  CheckKeys(value,
            {"height", "width", "escapement", "orientation", "weight", "italic", "underline",
             "strikeOut", "faceName"},
            where);
  LogFont font;
  auto int_field = [&](const char* key, int& out) {
    if (value.contains(key)) out = ReadInt(value[key], where + "." + key);
  };
  auto bool_field = [&](const char* key, bool& out) {
    if (value.contains(key)) out = ReadBool(value[key], where + "." + key);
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
    font.face_name = ReadString(value["faceName"], where + ".faceName");
    if (font.face_name.size() > 31) Fail(where + ".faceName: longer than 31 bytes");
  }
  return font;
}

ByteSet ReadImage(const Json& value, const std::string& where, const TemplateContext& context) {
  const std::string name = ReadString(value, where);
  const std::string_view path = ImageResourcePath(name);
  const auto bytes = FindResource(context.resources, path);
  if (path.empty() || bytes.empty()) Fail(where + ": unknown image \"" + name + "\"");
  return ByteSet(bytes.begin(), bytes.end());
}

std::vector<TabPage> ReadPages(const Json& value, const std::string& where) {
  if (!value.is_array()) Fail(where + ": expected an array of pages");
  std::vector<TabPage> pages;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string page_where = where + "[" + std::to_string(i) + "]";
    CheckKeys(value[i], {"title", "controls"}, page_where);
    TabPage page;
    if (value[i].contains("title")) page.title = ReadText(value[i]["title"], page_where);
    if (value[i].contains("controls")) {
      const Json& names = value[i]["controls"];
      if (!names.is_array()) Fail(page_where + ".controls: expected an array");
      for (const Json& name : names) page.controls.push_back(ReadString(name, page_where));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

SettingValue ReadSetting(const SettingSpec& spec, const Json& value, const std::string& where,
                         const TemplateContext& context) {
  switch (spec.type) {
    case SettingType::kBool: return ReadBool(value, where);
    case SettingType::kInt: return ClampSetting(spec, ReadInt(value, where));
    case SettingType::kText: return ReadText(value, where);
    case SettingType::kColour: return ReadColour(value, where);
    case SettingType::kFont: return ReadFont(value, where);
    case SettingType::kImage: return ReadImage(value, where, context);
    case SettingType::kPages: return ReadPages(value, where);
  }
  Fail(where + ": unsupported setting type");
}

void ReadSettingsAndEvents(const Json& object, ControlTemplate& control, const std::string& where,
                           const TemplateContext& context) {
  for (const SettingSpec& spec : SettingsOf(control.kind))
    control.settings.emplace(std::string(spec.name), spec.default_value);
  if (object.contains("settings")) {
    const Json& settings = object["settings"];
    if (!settings.is_object()) Fail(where + ".settings: expected an object");
    for (const auto& [key, value] : settings.items()) {
      const SettingSpec* spec = FindSetting(control.kind, key);
      if (!spec) {
        Fail(where + ": " + std::string(KindName(control.kind)) + " has no setting \"" + key +
             "\"");
      }
      control.settings[key] = ReadSetting(*spec, value, where + "." + key, context);
    }
  }
  if (object.contains("events")) {
    const Json& events = object["events"];
    if (!events.is_object()) Fail(where + ".events: expected an object");
    for (const auto& [key, value] : events.items()) {
      const auto number = EventNumber(control.kind, key);
      if (!number) {
        Fail(where + ": " + std::string(KindName(control.kind)) + " has no event \"" + key + "\"");
      }
      const std::string handler = ReadString(value, where + ".events." + key);
      if (context.is_handler && !context.is_handler(handler)) {
        Fail(where + ".events." + key + ": unknown handler \"" + handler + "\"");
      }
      control.events[*number] = handler;
    }
  }
}

void ReadGeometry(const Json& object, ControlTemplate& control, const std::string& where) {
  for (const char* key : {"left", "top", "width", "height"}) {
    if (!object.contains(key)) Fail(where + ": missing \"" + key + "\"");
  }
  control.left = ReadInt(object["left"], where + ".left");
  control.top = ReadInt(object["top"], where + ".top");
  control.width = ReadInt(object["width"], where + ".width");
  control.height = ReadInt(object["height"], where + ".height");
  if (control.width < 0 || control.height < 0) Fail(where + ": negative size");
}

ControlTemplate ReadControl(const Json& object, std::size_t index, const TemplateContext& context) {
  std::string where = "controls[" + std::to_string(index) + "]";
  CheckKeys(object,
            {"name", "kind", "parent", "left", "top", "width", "height", "visible", "disabled",
             "tabStop", "tabOrder", "settings", "events"},
            where);
  ControlTemplate control;
  if (!object.contains("name")) Fail(where + ": missing \"name\"");
  control.name = ReadString(object["name"], where + ".name");
  if (control.name.empty()) Fail(where + ": empty name");
  where = "control \"" + control.name + "\"";
  if (!object.contains("kind")) Fail(where + ": missing \"kind\"");
  const std::string kind_name = ReadString(object["kind"], where + ".kind");
  const auto kind = KindFromName(kind_name);
  if (!kind || *kind == ControlKind::kWindow) Fail(where + ": unknown kind \"" + kind_name + "\"");
  control.kind = *kind;
  if (object.contains("parent")) control.parent = ReadString(object["parent"], where + ".parent");
  ReadGeometry(object, control, where);
  if (object.contains("visible")) control.visible = ReadBool(object["visible"], where);
  if (object.contains("disabled")) control.disabled = ReadBool(object["disabled"], where);
  if (object.contains("tabStop")) control.tab_stop = ReadBool(object["tabStop"], where);
  if (object.contains("tabOrder")) control.tab_order = ReadInt(object["tabOrder"], where);
  ReadSettingsAndEvents(object, control, where, context);
  return control;
}

// Cross-control rules: unique names, parents that exist and contain, tab pages.
void CheckTree(const WindowTemplate& window) {
  std::map<std::string, const ControlTemplate*, std::less<>> by_name;
  for (const ControlTemplate& control : window.controls) {
    if (!by_name.emplace(control.name, &control).second)
      Fail("control \"" + control.name + "\": name used twice");
  }
  std::set<std::string> on_pages;
  for (const ControlTemplate& control : window.controls) {
    if (!control.parent.empty()) {
      const auto parent = by_name.find(control.parent);
      if (parent == by_name.end())
        Fail("control \"" + control.name + "\": unknown parent \"" + control.parent + "\"");
      if (!IsContainer(parent->second->kind))
        Fail("control \"" + control.name + "\": parent \"" + control.parent +
             "\" is not a container");
    }
    if (control.kind != ControlKind::kTab) continue;
    for (const TabPage& page : std::get<std::vector<TabPage>>(control.settings.at("Pages"))) {
      for (const std::string& name : page.controls) {
        const auto member = by_name.find(name);
        if (member == by_name.end() || member->second->parent != control.name)
          Fail("tab \"" + control.name + "\": page control \"" + name + "\" is not its child");
        if (!on_pages.insert(name).second)
          Fail("tab \"" + control.name + "\": \"" + name + "\" is on two pages");
      }
    }
  }
  // Parents must not form a cycle: walk up from each control.
  for (const ControlTemplate& control : window.controls) {
    const ControlTemplate* current = &control;
    for (std::size_t steps = 0; !current->parent.empty(); ++steps) {
      if (steps > window.controls.size()) Fail("control \"" + control.name + "\": parent cycle");
      current = by_name.at(current->parent);
    }
  }
}

WindowTemplate ReadWindow(const Json& root, const TemplateContext& context) {
  CheckKeys(root, {"identity", "window", "controls"}, "template");
  if (!root.contains("identity")) Fail("template: missing \"identity\"");
  const std::string identity = ReadString(root["identity"], "identity");
  const auto id = WindowIdFromName(identity);
  if (!id) Fail("template: unknown identity \"" + identity + "\"");
  WindowTemplate window;
  window.identity = *id;
  if (!root.contains("window")) Fail("template: missing \"window\"");
  const Json& frame = root["window"];
  CheckKeys(frame, {"left", "top", "width", "height", "settings", "events"}, "window");
  window.window.name = identity;
  window.window.kind = ControlKind::kWindow;
  ReadGeometry(frame, window.window, "window");
  ReadSettingsAndEvents(frame, window.window, "window", context);
  if (root.contains("controls")) {
    const Json& controls = root["controls"];
    if (!controls.is_array()) Fail("template: \"controls\" must be an array");
    for (std::size_t i = 0; i < controls.size(); ++i)
      window.controls.push_back(ReadControl(controls[i], i, context));
  }
  CheckTree(window);
  return window;
}

}  // namespace

std::string_view ImageResourcePath(std::string_view image_name) {
  if (image_name == "AppIcon") return "images/app_icon.ico";
  if (image_name == "DefaultAvatarImage") return "images/default_avatar.jpg";
  return {};
}

TemplateParseResult ParseWindowTemplate(std::string_view json, const TemplateContext& context) {
  TemplateParseResult result;
  const Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.error = "not valid JSON";
    return result;
  }
  try {
    result.window = ReadWindow(root, context);
  } catch (const TemplateError& error) {
    result.error = error.message;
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
      result.error = std::string(resource.name) + ": " + parsed.error;
      return result;
    }
    const WindowId id = parsed.window->identity;
    if (!templates.emplace(id, std::move(*parsed.window)).second) {
      result.error = std::string(resource.name) + ": a second template for " +
                     std::string(WindowIdName(id));
      return result;
    }
  }
  result.templates = std::move(templates);
  return result;
}

}  // namespace varnelo
