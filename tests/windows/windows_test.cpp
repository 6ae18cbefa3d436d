// The windows' handlers without a display: the addresses built from the number, and
// the controls each window's handlers bind.

#include <gtest/gtest.h>

#include "app/shell.h"
#include "resources/built_in_resources.h"
#include "services/gbk.h"
#include "tests/model/test_templates.h"
#include "windows/auxiliary/auxiliary_windows.h"
#include "windows/install_windows.h"
#include "windows/lookup/lookup_addresses.h"
#include "windows/lookup/lookup_handlers.h"

namespace varnelo {
namespace {

using testing::ProgramTemplates;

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

// A shell with the program's handlers and bindings over `resources`.
std::string LoadWith(ResourceBundle resources) {
  Shell shell(resources);
  InstallProgramWindows(shell);
  return shell.LoadTemplates();
}

TEST(WindowBindings, TheProgramsTemplatesHaveEveryBoundControl) {
  EXPECT_EQ(LoadWith(BuiltInResources()), "");
}

TEST(WindowBindings, ATemplateWithoutABoundControlFailsAtLoadByName) {
  const auto main = FindResource(BuiltInResources(), "templates/main_window.json");
  ASSERT_FALSE(main.empty());
  const std::string json(main.begin(), main.end());
  auto rename = [](std::string text, const std::string& from, const std::string& to) {
    const std::string key = "\"name\": \"" + from + "\"";
    const std::size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), "\"name\": \"" + to + "\"");
    return text;
  };
  struct Case {
    std::string changed;
    std::string error_part;
  };
  const Case cases[] = {
      // The label and a button swap names: 标签2 is now a Button.
      {rename(rename(rename(json, "标签2", "swap"), "按钮2", "标签2"), "swap", "按钮2"),
       "control \"标签2\" is a Button, not a Label"},
      {rename(json, "标签2", "标签9"), "no Label called \"标签2\""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.changed, json);
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(c.changed.data()), c.changed.size());
    std::vector<EmbeddedResource> resources(BuiltInResources().begin(), BuiltInResources().end());
    for (EmbeddedResource& r : resources)
      if (r.name == "templates/main_window.json") r.bytes = bytes;
    const std::string error = LoadWith(resources);
    EXPECT_TRUE(error.starts_with("MainWindow template: ")) << error;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace varnelo
