// The window templates: every one parses strictly, and MainWindow is laid out as the
// program shows it.

#include <gtest/gtest.h>

#include "controls/html_viewer/html_viewer.h"
#include "controls/label/label.h"
#include "controls/vscroll_bar/vscroll_bar.h"
#include "controls/window/window_control.h"
#include "resources/built_in_resources.h"
#include "services/gbk.h"
#include "tests/model/test_templates.h"

namespace varnelo {
namespace {

using testing::ProgramTemplates;

TEST(Templates, AllSixLoad) {
  const TemplateSet& set = ProgramTemplates();
  for (WindowId id : kAllWindows) EXPECT_TRUE(set.contains(id)) << WindowIdName(id);
}

TEST(Templates, MainWindowLayout) {
  const WindowTemplate& main = ProgramTemplates().at(WindowId::kMain);
  ASSERT_EQ(main.controls.size(), 32u);
  EXPECT_EQ(main.window.width, 476);
  EXPECT_EQ(main.window.height, 541);
  EXPECT_EQ(main.window.SettingsAs<WindowSettings>().title,
            Gbk("Varnelo1.0-Pellmora（varnelo.example）"));
  struct Expected {
    const char* name;
    const char* parent;
    int left, top, width, height;
  };
  const Expected table[] = {
      {"刷钻工具", "分组框2", 328, 46, 88, 24},
      {"QQ头像动态", "分组框1", 9, 19, 40, 40},
      {"外形框1", "", 8, 8, 456, 472},
      {"选择夹1", "外形框1", 8, 80, 440, 384},
      {"纵向滚动条1", "外形框1", 581, 0, 18, 504},
      {"编辑框4", "分组框1", 62, 26, 247, 21},
      {"超文本浏览框2", "选择夹1", 400, 328, 1, 1},
      {"QQ宠物查询", "选择夹1", 6, 24, 427, 355},
      {"超级链接框1", "", 8, 480, 191, 24},
      {"标签2", "分组框2", 64, 81, 59, 25},
  };
  for (const Expected& e : table) {
    const auto found = std::find_if(main.controls.begin(), main.controls.end(),
                                    [&](const ControlTemplate& c) { return c.name == e.name; });
    ASSERT_NE(found, main.controls.end()) << e.name;
    EXPECT_EQ(found->parent, e.parent) << e.name;
    EXPECT_EQ((std::array{found->left, found->top, found->width, found->height}),
              (std::array{e.left, e.top, e.width, e.height}))
        << e.name;
  }
  EXPECT_EQ(main.controls.front().name, "刷钻工具");  // template order 1..32
  EXPECT_EQ(main.controls.back().name, "分组框1");
}

TEST(Templates, StrictValidationNamesTheOffender) {
  const TemplateContext context{BuiltInResources(),
                                [](std::string_view name) { return name == "DoNothing"; }};
  struct Case {
    const char* json;
    const char* error_part;
  };
  const std::string head =
      R"({"identity":"DiamondWindow","window":{"left":0,"top":0,"width":10,"height":10},)";
  const Case cases[] = {
      {R"({"identity":"Nope","window":{}})", "Nope"},
      {R"({"identity":"DiamondWindow","window":{"left":0,"top":0,"width":10,"height":10},"extra":1})",
       "extra"},
      {R"("controls":[{"name":"a","kind":"Slider","left":0,"top":0,"width":1,"height":1}]})",
       "Slider"},
      {R"("controls":[{"name":"a","kind":"Label","left":0,"top":0,"width":1,"height":1,"settings":{"Colour":1}}]})",
       "Colour"},
      {R"("controls":[{"name":"a","kind":"Button","left":0,"top":0,"width":1,"height":1,"events":{"Click":"Nope"}}]})",
       "Nope"},
      {R"("controls":[{"name":"a","kind":"Label","parent":"b","left":0,"top":0,"width":1,"height":1}]})",
       "\"b\""},
      {R"("controls":[{"name":"a","kind":"Label","left":0,"top":0,"width":1,"height":1,"settings":{"Title":"${Nope}"}}]})",
       "Nope"},
      {R"("controls":[{"name":"a","kind":"Label","left":0,"top":0,"width":1,"height":1},{"name":"a","kind":"Label","left":0,"top":0,"width":1,"height":1}]})",
       "twice"},
      {"{not json", "JSON"},
  };
  for (const Case& c : cases) {
    std::string json = c.json;
    if (json.starts_with("\"controls\"")) json = head + json;
    const TemplateParseResult result = ParseWindowTemplate(json, context);
    EXPECT_FALSE(result.window) << json;
    EXPECT_NE(result.error.find(c.error_part), std::string::npos) << result.error;
  }
}

TEST(Templates, ErrorsNameTheLine) {
  const TemplateContext context{BuiltInResources(), nullptr};
  struct Case {
    const char* json;
    const char* error_start;
  };
  const Case cases[] = {
      // A misspelt setting: the line of the key.
      {"{\"identity\": \"FloodWindow\",\n"
       " \"window\": {\"left\": 0, \"top\": 0, \"width\": 1, \"height\": 1},\n"
       " \"controls\": [\n"
       "  {\"name\": \"a\", \"kind\": \"Label\", \"left\": 0, \"top\": 0,\n"
       "   \"width\": 1, \"height\": 1,\n"
       "   \"settings\": {\"Title\": \"x\",\n"
       "                \"Titel\": \"y\"}}]}",
       "line 7: "},
      // A value of the wrong type: the line of the value.
      {"{\"identity\": \"FloodWindow\",\n"
       " \"window\": {\"left\": 0, \"top\": 0,\n"
       "            \"width\": \"wide\", \"height\": 1}}",
       "line 3: "},
      // A rule between controls: the line where the control starts.
      {"{\"identity\": \"FloodWindow\",\n"
       " \"window\": {\"left\": 0, \"top\": 0, \"width\": 1, \"height\": 1},\n"
       " \"controls\": [\n"
       "  {\"name\": \"a\", \"kind\": \"Label\", \"left\": 0, \"top\": 0, \"width\": 1, "
       "\"height\": 1},\n"
       "  {\"name\": \"a\", \"kind\": \"Label\", \"left\": 0, \"top\": 0, \"width\": 1, "
       "\"height\": 1}]}",
       "line 5: "},
  };
  for (const Case& c : cases) {
    const TemplateParseResult result = ParseWindowTemplate(c.json, context);
    EXPECT_FALSE(result.window);
    EXPECT_TRUE(result.error.starts_with(c.error_start)) << result.error;
  }
}

TEST(Templates, SettingsClampAndPlaceholdersExpand) {
  const TemplateContext context{BuiltInResources(), nullptr};
  const std::string json =
      R"({"identity":"FloodWindow","window":{"left":0,"top":0,"width":1,"height":1},
    "controls":[{"name":"s","kind":"VScrollBar","left":0,"top":0,"width":1,"height":1,
                 "settings":{"PageStep":0,"Maximum":99999}},
                {"name":"w","kind":"HtmlViewer","left":0,"top":0,"width":1,"height":1,
                 "settings":{"PageAddress":"http://${AuthorSiteHost}/x","ZoomLevel":9}}]})";
  const TemplateParseResult result = ParseWindowTemplate(json, context);
  ASSERT_TRUE(result.window) << result.error;
  const auto& bar = result.window->controls[0].SettingsAs<VScrollBarSettings>();
  EXPECT_EQ(bar.page_step, 1);
  EXPECT_EQ(bar.maximum, 32767);
  const auto& web = result.window->controls[1].SettingsAs<HtmlViewerSettings>();
  EXPECT_EQ(web.page_address, "http://www.varnelo.example/x");
  EXPECT_EQ(web.zoom_level, 4);
}

}  // namespace
}  // namespace varnelo
