// The program's web engine as a whole: one web process for every window, and pages
// that never write a file, whichever way they try to download one.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/window_frame.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/widgets/web_engine_start.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/gui/web_test_support.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;
namespace fs = std::filesystem;

// Where files would land: a home folder, a download folder and a temporary folder of
// their own, set before anything in the process reads them (GLib keeps what it read
// first). The download folder is named in user-dirs.dirs once the URI handler sandbox
// has made the configuration folder. The cache folder is apart from the home folder:
// the platform's media and graphics libraries keep their caches there, whatever pages
// do; the engine's own caches would go there too, in a folder named by the program.
struct Folders {
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "varnelo-engine-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    home = root / "home";
    downloads = root / "downloads";
    tmp = root / "tmp";
    cache = root / "cache";
    for (const fs::path& p : {home, downloads, tmp, cache}) fs::create_directory(p);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    unsetenv("XDG_DOWNLOAD_DIR");
  }
  ~Folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root, home, downloads, tmp, cache;
};
Folders folders;

// Everything below `folder`, as paths relative to it.
std::set<std::string> Contents(const fs::path& folder) {
  std::set<std::string> found;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    found.insert(fs::relative(it->path(), folder).string());
  return found;
}

// The names directly in `folder`.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> found;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
       it.increment(error))
    found.insert(it->path().filename().string());
  return found;
}

// The desktop's download folder, as GLib reads it, set before the first web view.
class DownloadFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    std::ofstream(fs::path(config) / "user-dirs.dirs")
        << "XDG_DOWNLOAD_DIR=\"" << folders.downloads.string() << "\"\n";
  }
};
[[maybe_unused]] ::testing::Environment* const kDownloads =
    ::testing::AddGlobalTestEnvironment(new DownloadFolder);

bool Requested(const std::string& url) { return gui_test::Requested(gui_test::PageServer(), url); }

TEST(WebEngineTest, EveryWindowOfTheProgramSharesOneWebProcess) {
  std::unique_ptr<Shell> shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  // Each window with the address one of its web views loads when it is built.
  const std::pair<WindowId, const char*> windows[] = {
      {WindowId::kMain, "http://stats.varnelo.example/lookup.html"},
      {WindowId::kWapLight, "http://www.varnelo.example/wapqq.html"},
      {WindowId::kFlood, "http://stats.varnelo.example/flood.html"},
      {WindowId::kMobileLight, "http://www.varnelo.example/3gqq.html"},
      {WindowId::kBareShow, "http://bareshow.varnelo.example/123456789"},
      {WindowId::kDiamond, nullptr},
  };
  for (const auto& [id, page] : windows) {
    ASSERT_TRUE(shell->LoadWindow(id)) << WindowIdName(id);
    if (page) {
      EXPECT_TRUE(PumpUntil([&] { return Requested(page); }, 30s)) << page;
    }
  }
  // Every web view has loaded its page by now.
  const std::pair<WindowId, const char*> views[] = {{WindowId::kMain, "超文本浏览框2"},
                                                    {WindowId::kMain, "QQ宠物查询"},
                                                    {WindowId::kFlood, "统计数据"}};
  auto titles = [&] {
    std::string all;
    for (const auto& [id, view] : views)
      all += gui_test::ControlNamed<HtmlViewer>(*shell, id, view).PageTitle() + ";";
    return all;
  };
  EXPECT_TRUE(PumpUntil([&] { return titles() == "page;page;page;"; }, 30s)) << titles();
  EXPECT_EQ(gui_test::ChildProcessesNamed("WebKitWebProces").size(), 1u);
  EXPECT_EQ(gui_test::ChildProcessesNamed("WebKitNetworkPr").size(), 1u);

  // MainWindow goes first; the others go on working in the same process.
  gui_test::FrameOf(*shell, WindowId::kMain).Close();
  ASSERT_TRUE(PumpUntil([&] { return !shell->LiveWindow(WindowId::kMain); }));
  const char* const next = "http://bareshow.varnelo.example/10001";
  gui_test::PageServer().SetReply(next,
                                  gui_test::Page("<html><head><title>10001</title></head></html>"));
  auto& bare_show =
      gui_test::ControlNamed<HtmlViewer>(*shell, WindowId::kBareShow, "无背景QQ秀网页");
  bare_show.SetPageAddress(next);
  EXPECT_TRUE(PumpUntil([&] { return bare_show.PageTitle() == "10001"; }, 30s));
  EXPECT_EQ(gui_test::ChildProcessesNamed("WebKitWebProces").size(), 1u);
  EXPECT_EQ(gui_test::ChildProcessesNamed("WebKitNetworkPr").size(), 1u);
  shell.reset();
  Pump(50ms);
}

// A reply of `type` carrying `disposition` (none when empty) whose body comes in two
// parts, apart: a download that were not stopped would have written the first part.
Reply FileReply(const std::string& type, const std::string& disposition) {
  const std::string half(128 * 1024, 'x');
  std::vector<std::string> headers = {"Content-Type: " + type,
                                      "Content-Length: " + std::to_string(2 * half.size())};
  if (!disposition.empty()) headers.push_back("Content-Disposition: " + disposition);
  return Reply().Send(HttpReply(200, headers, half)).Pause(300ms).Send(half);
}

TEST(WebEngineTest, NoRouteToADownloadWritesAFile) {
  // The test's own folders hold only what the test's helpers put there (the URI
  // handler sandbox lives in the temporary folder); the system's /tmp is shared.
  const auto home_before = Contents(folders.home);
  const auto downloads_before = Contents(folders.downloads);
  const auto tmp_before = Contents(folders.tmp);
  const auto system_tmp_before = Names("/tmp");
  const std::string base = "http://files.varnelo.example";
  gui_test::PageServer().SetReply(
      base + "/start",
      gui_test::Page("<html><body><a id='save' href='/saved.bin' download='kept.bin'>"
                     "save</a><iframe src='/framed.bin'></iframe><script>"
                     "document.getElementById('save').click();</script></body></html>"));
  gui_test::PageServer().SetReply(base + "/saved.bin", FileReply("text/plain", ""));
  gui_test::PageServer().SetReply(base + "/framed.bin",
                                  FileReply("text/plain", "attachment; filename=framed.txt"));
  gui_test::PageServer().SetReply(
      base + "/moved", Reply::Raw(HttpReply(302, {"Location: " + base + "/attached.bin"}, "")));
  gui_test::PageServer().SetReply(base + "/attached.bin",
                                  FileReply("text/html", "Attachment; filename=a.html"));
  gui_test::PageServer().SetReply(base + "/unshowable.bin",
                                  FileReply("application/octet-stream", ""));
  gui_test::PageServer().SetReply(base + "/direct.bin", FileReply("image/png", ""));

  constexpr WindowId kWindow = WindowId::kWapLight;
  ControlTemplate view = MakeControlTemplate(HtmlViewer::Descriptor(), "网页", 0, 0, 300, 200);
  view.EditSettings<HtmlViewerSettings>().page_address = base + "/start";
  auto shell = std::make_unique<Shell>(
      BuiltInResources(), gui_test::WindowsWithoutHandlers(),
      TemplateSet{{kWindow, gui_test::MakeWindow(kWindow, 320, 240, {view})}});
  ASSERT_TRUE(shell->LoadWindow(kWindow));
  WebKitWebView* engine = gui_test::EngineViewIn(gui_test::WindowOf(*shell, kWindow, "网页"));
  ASSERT_NE(engine, nullptr);

  // Downloads that get as far as starting, and how they end: each ends with
  // "finished", after "failed" when it did not succeed.
  struct Downloads {
    int started = 0, failed = 0, finished = 0;
  } downloads;
  const gulong watch = g_signal_connect(
      webkit_web_view_get_context(engine), "download-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, Downloads* counts) {
        ++counts->started;
        g_signal_connect(
            download, "failed",
            G_CALLBACK(+[](WebKitDownload*, GError*, Downloads* counts) { ++counts->failed; }),
            counts);
        g_signal_connect(
            download, "finished",
            G_CALLBACK(+[](WebKitDownload*, Downloads* counts) { ++counts->finished; }), counts);
      }),
      &downloads);

  // A download attribute clicked by script and an attachment in a frame.
  ASSERT_TRUE(gui_test::WaitUntilLoaded(engine, base + "/start"));
  EXPECT_TRUE(PumpUntil([&] { return Requested(base + "/framed.bin"); }));
  // A redirect to an attachment, and a reply the engine cannot show.
  for (const char* path : {"/moved", "/unshowable.bin"}) {
    gui_test::ControlNamed<HtmlViewer>(*shell, kWindow, "网页").SetPageAddress(base + path);
    EXPECT_TRUE(PumpUntil([&] { return !webkit_web_view_is_loading(engine); }, 10s)) << path;
  }
  EXPECT_TRUE(Requested(base + "/attached.bin"));
  EXPECT_TRUE(Requested(base + "/unshowable.bin"));
  // What the context menu's download items do.
  webkit_web_view_download_uri(engine, (base + "/direct.bin").c_str());
  // Every download that started has ended, and none of them well.
  EXPECT_TRUE(PumpUntil(
      [&] { return downloads.started >= 2 && downloads.finished == downloads.started; }, 10s))
      << downloads.started << " started, " << downloads.finished << " ended";
  Pump(700ms);  // past the second half of every reply
  EXPECT_EQ(downloads.failed, downloads.started);
  EXPECT_EQ(downloads.finished, downloads.started);
  g_signal_handler_disconnect(webkit_web_view_get_context(engine), watch);

  EXPECT_EQ(Contents(folders.home), home_before);
  EXPECT_EQ(Contents(folders.downloads), downloads_before);
  EXPECT_EQ(Contents(folders.tmp), tmp_before);
  // Nor any of the engine's own stores (HSTS, storage, media keys).
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / g_get_prgname()));
  for (const std::string& entry : Contents(folders.cache)) {
    EXPECT_NE(entry.rfind(g_get_prgname(), 0), 0u) << entry;
    EXPECT_EQ(entry.find("WebKit"), std::string::npos) << entry;
  }
  for (const std::string& entry : Names("/tmp")) {
    if (system_tmp_before.count(entry)) continue;
    for (const char* name :
         {"kept", "saved", "framed", "attached", "a.html", "unshowable", "direct"})
      EXPECT_EQ(entry.find(name), std::string::npos) << entry;
  }
  shell.reset();
  Pump(50ms);
}

// The program's start-up order: MainWindow is on screen with white web view areas
// before the engine is asked for anything; an address written meanwhile (a lookup's)
// is the one the view shows once it has joined.
TEST(WebEngineTest, ViewsWaitForTheEngineAndThenShowTheLastAddressWritten) {
  std::unique_ptr<Shell> shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  HoldWebEngine();
  // Whatever happens below, later tests find the engine started.
  struct StartAtTheEnd {
    ~StartAtTheEnd() { StartWebEngine(); }
  } start_at_the_end;
  // Addresses of this run's own: the server remembers every request.
  static int run = 0;
  const std::string suffix = std::to_string(++run);
  const std::string initial = "http://stats.varnelo.example/lookup.html?held" + suffix;
  const std::string written = "http://www.varnelo.example/written-while-held" + suffix;
  gui_test::PageServer().SetReply(written, gui_test::Page("<title>written</title>"));
  ASSERT_TRUE(shell->LoadWindow(WindowId::kMain));
  // The window is up and drawn, its web views empty and nothing asked of the network.
  ASSERT_TRUE(gui_test::OpenWindow(*shell, WindowId::kMain));
  Pump(300ms);
  EXPECT_FALSE(WebEngineStarted());
  const char* const views[] = {"超文本浏览框2", "QQ宠物查询", "QQ签名查询"};
  for (const char* view : views)
    EXPECT_EQ(gui_test::EngineViewIn(gui_test::WindowOf(*shell, WindowId::kMain, view)), nullptr)
        << view;
  auto& signature = gui_test::ControlNamed<HtmlViewer>(*shell, WindowId::kMain, "QQ签名查询");
  auto& stats = gui_test::ControlNamed<HtmlViewer>(*shell, WindowId::kMain, "超文本浏览框2");
  signature.SetPageAddress(written);
  stats.SetPageAddress(initial);
  EXPECT_EQ(signature.PageAddress(), written);
  Pump(300ms);
  EXPECT_FALSE(Requested(written));

  StartWebEngine();
  for (const char* view : views)
    EXPECT_NE(gui_test::EngineViewIn(gui_test::WindowOf(*shell, WindowId::kMain, view)), nullptr)
        << view;
  EXPECT_TRUE(PumpUntil([&] { return signature.PageTitle() == "written"; }, 30s));
  EXPECT_TRUE(PumpUntil([&] { return Requested(initial); }, 30s));
  EXPECT_EQ(signature.PageAddress(), written);
  EXPECT_EQ(stats.PageAddress(), initial);
  shell.reset();
  Pump(50ms);
}

}  // namespace
}  // namespace varnelo
