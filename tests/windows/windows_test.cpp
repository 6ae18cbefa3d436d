// The windows' handlers without a display: the addresses built from the number, the
// lookup step by step with a scripted fetch, and what templates may bind.

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/label/label.h"
#include "controls/pic_box/pic_box.h"
#include "controls/timer/timer.h"
#include "resources/built_in_resources.h"
#include "resources/endpoint_settings.h"
#include "services/gbk.h"
#include "tests/model/test_templates.h"
#include "tests/windows/scripted_services.h"
#include "windows/auxiliary/diamond/diamond_window.h"
#include "windows/lookup/lookup_addresses.h"
#include "windows/lookup/lookup_handlers.h"
#include "windows/program_windows.h"

namespace varnelo {
namespace {

using testing::ProgramTemplates;
using testing::ScriptedWindow;

TEST(LookupAddresses, EachBuilderPutsTheNumberInItsSlot) {
  struct Case {
    Text (*build)(std::string_view);
    const char* with_number;  // for "12345"
    const char* empty;        // for ""
  };
  const Case cases[] = {
      {PresenceAddress, "http://wpa.qq.com/pa?p=1:12345:41", "http://wpa.qq.com/pa?p=1::41"},
      {SmallShowAddress, "http://qqshow-user.tencent.com/12345/11/00/",
       "http://qqshow-user.tencent.com//11/00/"},
      {LargeShowAddress, "http://qqshow-user.tencent.com/12345/10/00/",
       "http://qqshow-user.tencent.com//10/00/"},
      {SignatureAddress, "http://signature.varnelo.example/qm/chaxun.php?qq=12345",
       "http://signature.varnelo.example/qm/chaxun.php?qq="},
      {PetAddress, "http://pet.qq.com/hummer_qqpet.html?frienduin=12345",
       "http://pet.qq.com/hummer_qqpet.html?frienduin="},
      {BareShowAddress, "http://bareshow.varnelo.example/12345",
       "http://bareshow.varnelo.example/"},
      {AvatarAddress,
       "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1&dstuin=12345",
       "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1&dstuin="},
      {ChatLink, "tencent://message/?uin=12345&Site=qq.com&Menu=yes",
       "tencent://message/?uin=&Site=qq.com&Menu=yes"},
      {AddFriendLink, "tencent://Message/?menu=no&exe=QQ&uin=12345&websiteName=qq.com&info=",
       "tencent://Message/?menu=no&exe=QQ&uin=&websiteName=qq.com&info="},
      {PersonalSpaceAddress, "http://12345.qzone.qq.com/", "http://.qzone.qq.com/"},
      {PhotoAlbumAddress, "http://12345.photo.qq.com/", "http://.photo.qq.com/"},
      {ShowFavouritesAddress, "http://show.qq.com/my/inc/user_portal_fav.html?opuin=12345",
       "http://show.qq.com/my/inc/user_portal_fav.html?opuin="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.build("12345"), c.with_number);
    EXPECT_EQ(c.build(""), c.empty);
  }
}

TEST(LookupAddresses, PastedTextCannotLeaveTheNumbersSlot) {
  struct Case {
    Text (*build)(std::string_view);
    const char* expected;
  };
  // Pasted "1.evil/?2": in a host label, a path or a query it stays one part.
  const Case cases[] = {
      {PersonalSpaceAddress, "http://1%2E%65%76%69%6C%2F%3F2.qzone.qq.com/"},
      {PhotoAlbumAddress, "http://1%2E%65%76%69%6C%2F%3F2.photo.qq.com/"},
      {BareShowAddress, "http://bareshow.varnelo.example/1%2E%65%76%69%6C%2F%3F2"},
      {PresenceAddress, "http://wpa.qq.com/pa?p=1:1%2E%65%76%69%6C%2F%3F2:41"},
      {ChatLink, "tencent://message/?uin=1%2E%65%76%69%6C%2F%3F2&Site=qq.com&Menu=yes"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.build("1.evil/?2"), c.expected);
  // A second parameter, a fragment or an escape in the number stay inside it.
  EXPECT_EQ(ShowFavouritesAddress("1&2=3#4%41"),
            "http://show.qq.com/my/inc/user_portal_fav.html?opuin=1%262%3D3%234%2541");
  EXPECT_EQ(AddFriendLink("-1 2"),
            "tencent://Message/?menu=no&exe=QQ&uin=-1%202&websiteName=qq.com&info=");
}

TEST(PresenceStatus, OnlyTheExactTextSaysOnline) {
  EXPECT_TRUE(SaysOnline(Gbk("< 在线 >")));
  EXPECT_TRUE(SaysOnline(Gbk("< 在线 >") + std::string(1, '\0') + "tail"));
  for (const char* other : {"< 不在线 >", " < 在线 >", "< 在线 > ", "<在线>", "...", ""})
    EXPECT_FALSE(SaysOnline(Gbk(other))) << other;
}

// --- The lookup, step by step ---------------------------------------------------------

ByteSet Bytes(std::string_view text) { return ByteSet(text.begin(), text.end()); }

class LookupSteps : public ::testing::Test {
 protected:
  LookupSteps() : window_(DescribeMainWindow(), ProgramTemplates().at(WindowId::kMain)) {}

  ScriptedWindow& window() { return window_; }
  testing::ScriptedServices& services() { return window_.services(); }
  template <typename Kind = Control>
  Kind& Named(std::string_view name) {
    return window_.Named<Kind>(name);
  }
  void StartLookup(const Text& number) {
    Named<EditBox>("编辑框4").SetContent(number);
    Named<Button>("综合查询").Click();
  }
  ByteSet OnlineImage() {
    const auto image = services().Image(ImageResource::kOnlineReference);
    return ByteSet(image.begin(), image.end());
  }

 private:
  static const WindowDescriptor& DescribeMainWindow() {
    return *FindWindow(ProgramWindows(), WindowId::kMain);
  }
  ScriptedWindow window_;
};

TEST_F(LookupSteps, EachStepWaitsForItsFetchAndUsesTheNumberItStartedWith) {
  StartLookup("31415926");
  const Text n = "31415926";
  ASSERT_EQ(services().fetched, std::vector<Text>{PresenceAddress(n)});
  EXPECT_EQ(window().runner().phase(), HandlerPhase::kWaiting);

  // While it waits: another lookup, the chat button and the other buttons start nothing,
  // a tick is held, and the number box is not read again.
  Named<Button>("按钮7").SetDisabled(false);
  for (const char* button : {"综合查询", "按钮7", "QQ空间", "刷钻工具"})
    Named<Button>(button).Click();
  Named<Timer>("时钟1").OnExpiry();
  Named<Timer>("时钟1").OnExpiry();
  EXPECT_EQ(services().fetched.size(), 1u);
  EXPECT_TRUE(services().opened.empty());
  EXPECT_TRUE(services().loaded.empty());
  EXPECT_FALSE(Named<Button>("按钮7").disabled()) << "a tick ran during the wait";

  services().Answer(Bytes("GIF89a offline"));
  EXPECT_EQ(Named<Label>("标签2").title(), OfflineStatusText());
  EXPECT_EQ(Named<PicBox>("图片框3").image(), Bytes("GIF89a offline"));
  EXPECT_EQ(services().fetched.back(), SmallShowAddress(n));
  services().Answer(Bytes("small"));
  EXPECT_EQ(Named<PicBox>("珍袖QQ秀").image(), Bytes("small"));
  EXPECT_EQ(services().fetched.back(), LargeShowAddress(n));
  EXPECT_TRUE(Named<HtmlViewer>("QQ签名查询").PageAddress().empty()) << "went on before step 3";
  services().Answer(Bytes("large"));
  EXPECT_EQ(Named<PicBox>("QQ秀大").image(), Bytes("large"));
  EXPECT_EQ(Named<HtmlViewer>("QQ签名查询").PageAddress(), SignatureAddress(n));
  EXPECT_EQ(Named<HtmlViewer>("QQ宠物查询").PageAddress(), PetAddress(n));
  EXPECT_EQ(Named<EditBox>("QQ秀大地址").content(), LargeShowAddress(n));
  EXPECT_EQ(Named<EditBox>("无背景QQ秀大地址").content(), BareShowAddress(n));
  EXPECT_EQ(Named<EditBox>("珍袖QQ秀地址").content(), SmallShowAddress(n));
  EXPECT_EQ(services().fetched.back(), AvatarAddress(n));
  EXPECT_TRUE(services().opened.empty());
  EXPECT_FALSE(Named<Button>("按钮7").disabled()) << "a tick ran during the wait";
  services().Answer({});
  EXPECT_TRUE(Named<PicBox>("QQ头像动态").image().empty());
  EXPECT_EQ(services().opened, std::vector<Text>{Text(kEndpoints.promo_page)});
  EXPECT_EQ(services().fetched.size(), 4u);
  EXPECT_EQ(window().runner().phase(), HandlerPhase::kIdle);
  // The held tick came right after the lookup: the chat button follows 标签2.
  EXPECT_TRUE(Named<Button>("按钮7").disabled());
}

TEST_F(LookupSteps, OnlyTheReferenceImageSaysOnline) {
  StartLookup("2");
  services().Answer(OnlineImage());
  EXPECT_EQ(Named<Label>("标签2").title(), OnlineStatusText());
  EXPECT_EQ(Named<PicBox>("图片框3").image(), OnlineImage());
  ByteSet almost = OnlineImage();
  almost.back() ^= 1;
  while (services().waiting()) services().Answer({});
  StartLookup("3");
  services().Answer(almost);
  EXPECT_EQ(Named<Label>("标签2").title(), OfflineStatusText());
}

TEST_F(LookupSteps, AnEmptyPresenceReplyLeavesStatusAndPictureAlone) {
  Named<Label>("标签2").SetTitle(OnlineStatusText());
  StartLookup("1");
  services().Answer({});
  EXPECT_EQ(Named<Label>("标签2").title(), OnlineStatusText());
  EXPECT_TRUE(Named<PicBox>("图片框3").image().empty());
  EXPECT_EQ(services().fetched.back(), SmallShowAddress("1"));
}

// Closing MainWindow while the lookup waits at each of its fetches: the lookup stops
// there, its fetch is cancelled, and nothing after that step happens.
TEST_F(LookupSteps, ACloseDropsTheLookupWhereItWaits) {
  const ByteSet answers[] = {Bytes("GIF89a offline"), Bytes("small"), Bytes("large")};
  for (std::size_t step = 0; step < 4; ++step) {
    SCOPED_TRACE("closed at fetch " + std::to_string(step + 1));
    ScriptedWindow fresh(*FindWindow(ProgramWindows(), WindowId::kMain),
                         ProgramTemplates().at(WindowId::kMain));
    fresh.Named<EditBox>("编辑框4").SetContent(Text("7"));
    fresh.Named<Button>("综合查询").Click();
    for (std::size_t answered = 0; answered < step; ++answered)
      fresh.services().Answer(answers[answered]);
    ASSERT_TRUE(fresh.services().waiting());
    const std::size_t fetched = fresh.services().fetched.size();
    fresh.Close();
    EXPECT_FALSE(fresh.services().waiting());
    EXPECT_EQ(fresh.services().cancelled, 1);
    EXPECT_EQ(fresh.runner().phase(), HandlerPhase::kIdle);
    EXPECT_EQ(fresh.services().fetched.size(), fetched);
    EXPECT_TRUE(fresh.services().opened.empty()) << "the promotional page opened";
    // Steps 4 to 8 come after the third fetch.
    EXPECT_EQ(fresh.Named<HtmlViewer>("QQ签名查询").PageAddress().empty(), step < 3);
    EXPECT_EQ(fresh.Named<EditBox>("QQ秀大地址").content(),
              step < 3 ? Gbk("有背景QQ秀") : LargeShowAddress("7"));
  }
}

TEST(WindowHandlers, TheJokeCongratulatesWhateverTheNumber) {
  ScriptedWindow window(*FindWindow(ProgramWindows(), WindowId::kDiamond),
                        ProgramTemplates().at(WindowId::kDiamond));
  for (const char* number : {"123456789", ""}) {
    window.Named<EditBox>("编辑框1").SetContent(Text(number));
    window.Named<Button>("按钮1").Click();
  }
  EXPECT_EQ(window.services().messages,
            (std::vector<Text>{Gbk("恭喜用户123456789刷钻成功"), Gbk("恭喜用户刷钻成功")}));
  EXPECT_EQ(window.services().phase_in_message,
            (std::vector<HandlerPhase>{HandlerPhase::kMessageBox, HandlerPhase::kMessageBox}));
  EXPECT_EQ(window.runner().phase(), HandlerPhase::kIdle);
}

// --- What templates may bind ------------------------------------------------------------

// The program's windows loaded over the built-in resources with `changes`: resource
// name -> new bytes, or "" to leave the resource out.
std::string LoadWith(const std::map<std::string, std::string>& changes) {
  std::vector<EmbeddedResource> resources;
  for (const EmbeddedResource& r : BuiltInResources()) {
    const auto change = changes.find(std::string(r.name));
    if (change == changes.end()) {
      resources.push_back(r);
    } else if (!change->second.empty()) {
      const auto& bytes = change->second;
      resources.push_back(
          {r.name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())});
    }
  }
  const TemplateSetResult loaded = LoadWindowTemplates(resources, ProgramWindows());
  return loaded.templates ? "" : loaded.error;
}

std::string MainTemplate() {
  const auto main = FindResource(BuiltInResources(), "templates/main_window.json");
  return std::string(main.begin(), main.end());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(WindowTemplates, TheProgramsTemplatesLoadAgainstTheirWindows) { EXPECT_EQ(LoadWith({}), ""); }

TEST(WindowTemplates, WhatAWindowCannotBindFailsAtLoadByNameAndLine) {
  const std::string json = MainTemplate();
  auto name = [](const std::string& n) { return "\"name\": \"" + n + "\""; };
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    std::string error_part;
  };
  const Case cases[] = {
      {"a handler of another window",
       {{"templates/main_window.json", Replaced(json, "\"RunLookup\"", "\"QueryBareShow\"")}},
       "\"QueryBareShow\" is not a handler of this window"},
      {"a handler of no window",
       {{"templates/main_window.json", Replaced(json, "\"RunLookup\"", "\"RunLookups\"")}},
       "\"RunLookups\" is not a handler of this window"},
      // The label and a button swap names: 标签2 is now a Button.
      {"a control of the wrong kind",
       {{"templates/main_window.json",
         Replaced(
             Replaced(Replaced(json, name("标签2"), name("swap")), name("按钮2"), name("标签2")),
             name("swap"), name("按钮2"))}},
       "control \"标签2\" is a Button, not a Label"},
      {"a missing control",
       {{"templates/main_window.json", Replaced(json, name("标签2"), name("标签9"))}},
       "no Label called \"标签2\""},
      {"a missing image",
       {{"images/online_reference.gif", ""}},
       "no image resource \"images/online_reference.gif\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = LoadWith(c.changes);
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  }
  // Errors in a template's own text name the file and the line.
  const std::string wrong_window = LoadWith(
      {{"templates/main_window.json", Replaced(json, "\"RunLookup\"", "\"QueryBareShow\"")}});
  EXPECT_TRUE(wrong_window.starts_with("templates/main_window.json, line ")) << wrong_window;
  const std::size_t line = std::stoul(wrong_window.substr(wrong_window.find("line ") + 5));
  const std::size_t expected =
      1 + std::count(json.begin(), json.begin() + json.find("\"RunLookup\""), '\n');
  EXPECT_EQ(line, expected);
}

}  // namespace
}  // namespace varnelo
