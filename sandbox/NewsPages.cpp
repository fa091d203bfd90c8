// The news client's channel pages and articles under /web/news/, and the addresses their
// ads report exposures and clicks to.
#include "sandbox/Endpoints.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace sandbox {

namespace {

// A channel id, as sent in the "cid" parameter, with the name used as the list's title and as each
// headline's prefix.
struct NewsChannelPage {
    std::string_view cid;
    std::string_view name;
};

// The only channels served; newsPage answers not found for any other cid.
constexpr std::array<NewsChannelPage, 8> kNewsChannelPages{{
    {"toutiao", "头条"},
    {"yaowen", "要闻"},
    {"guonei", "国内"},
    {"guoji", "国际"},
    {"caijing", "财经"},
    {"keji", "科技"},
    {"tiyu", "体育"},
    {"yule", "娱乐"},
}};

// Shared by every channel. Each list starts at an offset equal to its cid's length, so channels
// with ids of different lengths show the headlines in a different order.
constexpr std::array<std::string_view, 6> kNewsHeadlines{{
    "澜屿新区今年再添三条公交线路，市民出行更便捷",
    "秋粮收获进入尾声，多地丰收在望",
    "海上风电项目并网发电，年发电量可供十万户使用",
    "青年创业大赛落幕，二十支团队获得扶持资金",
    "博物馆夜场开放，市民感受文物之美",
    "新一季职业联赛揭幕，主队主场迎来开门红",
}};

// Placeholder picture colours, cycled by row index.
constexpr std::array<std::string_view, 3> kNewsPictureColours{{"#9ec5e8", "#f2c9a0", "#b8dcb0"}};

// The page's script speaks to the application through the script object "orvelPage"
// when the application placed one, else through the named script messages.
constexpr const char* kNewsListScript = R"JS(
(function () {
  var base = "{{base}}";
  var objectNames = {goToDetailPage: "gotoDetail", addInfoFlowRecord: "addInfoFlowRecord",
                     sendAdvertReq: "sendAdvertReq", clickAdCallback: "clickAdCallback"};
  function post(name, body) {
    var page = window.orvelPage;
    if (page) {
      var fn = objectNames[name];
      if (fn && page[fn]) page[fn](body);
      return;
    }
    var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[name];
    if (h) h.postMessage(body);
  }
  // the client's identity is kept with the page (a real list sends it with its requests);
  // the reader sees only the list's end
  function show(key, pro, pub) {
    var body = document.body;
    if (!body) return;
    body.dataset.user = String(key);
    body.dataset.pro = String(pro);
    body.dataset.pub = String(pub);
  }
  window.orvelIOSCall = show;
  function pv(ad, n) { return base + "/web/news/pv?ad=" + ad + "&n=" + n; }
  function open(item) {
    var d = item.dataset;
    if (d.ad) {
      post("clickAdCallback", {aid: d.ad, pid: d.pid, async_click: base + "/web/news/click?ad=" + d.ad});
      return;
    }
    post("goToDetailPage", {link: base + "/web/news/article.html?id=" + d.id, title: d.title, id: d.id,
                            reftype: d.reftype, rToken: d.token, blt: "", sw: "", simid: "", type: "news",
                            tag: d.channel});
  }
  document.addEventListener("DOMContentLoaded", function () {
    if (window.orvelPage)
      show(window.orvelPage.getAuthenticationID(), window.orvelPage.getProID(), window.orvelPage.getPublishID());
    else
      post("getIOSParamMessage", {});
    var items = document.querySelectorAll(".item");
    for (var i = 0; i < items.length; ++i) {
      var d = items[i].dataset;
      if (d.ad) {
        post("addInfoFlowRecord", {id: d.ad, index: d.index, reftype: "ad"});
        post("sendAdvertReq", {pvurl: pv(d.ad, 1) + "," + pv(d.ad, 2), adpvurl: pv(d.ad, 3), docID: d.ad,
                               position: d.pid});
      } else {
        post("addInfoFlowRecord", {id: d.id, index: d.index, reftype: d.reftype, rToken: d.token,
                                   statistic: ""});
      }
      items[i].addEventListener("click", function () { open(this); });
    }
  });
})();
)JS";

// Shared by the list and article pages.
constexpr const char* kNewsStyle =
    "body{margin:0;font-family:sans-serif;background:#f9f9f9;color:#262626}"
    ".item{display:flex;padding:12px 15px;background:#fff;border-bottom:1px solid #eee}"
    ".item .text{flex:1}.item h3{margin:0;font-size:17px;line-height:24px;font-weight:normal}"
    ".item p{margin:6px 0 0;font-size:12px;color:#999}"
    ".item .pic{width:112px;height:74px;border-radius:4px;margin-left:12px;flex:none}"
    ".tag{color:#f54343;border:1px solid #f54343;padding:0 3px;border-radius:2px;font-size:10px;margin-right:6px}"
    "#end{font-size:12px;color:#bbb;padding:14px 15px;text-align:center}"
    "article{padding:15px;background:#fff}article h1{font-size:22px;line-height:30px;margin:0 0 10px}"
    "article p{font-size:17px;line-height:28px}";

// Linear search; null for an unknown or empty cid.
const NewsChannelPage* newsChannelPage(const std::string& cid)
{
    for (const auto& page : kNewsChannelPages)
        if (page.cid == cid)
            return &page;
    return nullptr;
}

// Makes one row per headline slot, indices 0 to 5, with slot 2 given to the ad. The row's data
// attributes are what the page script reads when reporting rows and opening them.
std::string newsListPage(const NewsChannelPage& channel)
{
    const std::string cid(channel.cid);
    const std::string name(channel.name);
    std::string rows;
    for (size_t i = 0; i < kNewsHeadlines.size(); ++i) {
        const std::string index = std::to_string(i);
        // The ad takes slot 2 but the other rows keep their own indices. Its "ad-<cid>" and
        // "pos-<cid>" values become the script's aid and position.
        if (i == 2) {
            // one ad in every list
            const std::string ad = "ad-" + cid;
            rows += "<div class=\"item\" data-ad=\"" + ad + "\" data-pid=\"pos-" + cid + "\" data-index=\"" + index
                + "\"><div class=\"text\"><h3>澜屿会员季：精彩节目免费看</h3><p><span class=\"tag\">广告</span>澜屿视频"
                  "</p></div><div class=\"pic\" style=\"background:#f5d0d0\"></div></div>";
            continue;
        }
        // An id such as "keji-3", which newsArticlePage splits at its last '-' to find the
        // headline again.
        const std::string id = cid + "-" + index;
        // For "keji" (length 4) at i = 3 this is headline (3 + 4) % 6 = 1.
        const std::string title = name + "｜" + std::string(kNewsHeadlines[(i + cid.size()) % kNewsHeadlines.size()]);
        // Odd rows are marked "ai" and even rows "editor"; the shown age is i + 1 hours.
        rows += "<div class=\"item\" data-id=\"" + id + "\" data-index=\"" + index + "\" data-reftype=\""
            + (i % 2 ? "ai" : "editor") + "\" data-token=\"t-" + id + "\" data-title=\"" + title + "\" data-channel=\""
            + cid + "\"><div class=\"text\"><h3>" + title + "</h3><p>澜屿新闻 · " + std::to_string(i + 1)
            + "小时前</p></div><div class=\"pic\" style=\"background:"
            + std::string(kNewsPictureColours[i % kNewsPictureColours.size()]) + "\"></div></div>";
    }
    // The script still holds its "{{base}}" marker here; newsPage passes the page through
    // expandPlaceholders with base.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width,initial-scale=1\"><title>"
        + name + "</title><style>" + kNewsStyle + "</style><script>" + kNewsListScript + "</script></head><body>" + rows
        + "<div id=\"end\">已经到底了，去别的频道看看吧</div></body></html>";
}

std::string newsArticlePage(const std::string& id)
{
    // ids are the list's own: letters, digits and "-"
    std::string safe;
    // Only the first 32 characters are read, and any character other than a letter, digit or '-'
    // is dropped rather than refused.
    for (char c : id.substr(0, 32))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-')
            safe += c;
    const size_t dash = safe.rfind('-');
    // The number after the last '-': "keji-3" gives 3; no digits or no dash give 0.
    const size_t n = dash == std::string::npos ? 0 : size_t(std::atoi(safe.c_str() + dash + 1));
    // the headline the list showed for it
    const size_t cidLength = dash == std::string::npos ? 0 : dash;
    // For a list id, the dash position equals the cid's length, so this repeats the list's choice:
    // "keji-3" gives (3 + 4) % 6 = 1.
    const std::string title(kNewsHeadlines[(n + cidLength) % kNewsHeadlines.size()]);
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width,initial-scale=1\"><title>"
        + title + "</title><style>" + kNewsStyle + "</style></head><body><article><h1>" + title
        + "</h1><p>澜屿新闻讯 本报记者从有关方面获悉，" + title
        + "。相关负责人表示，下一步将继续做好各项服务工作。</p><p>稿件编号：" + safe + "</p></article></body></html>";
}

} // namespace

// nullopt means that the path is none of these pages, so other handlers may answer it; paths are
// compared exactly.
std::optional<Reply> newsPage(const RequestRecord& rec, const std::string& base)
{
    const std::string html = "text/html; charset=utf-8";
    if (rec.path == "news/list.html") {
        // The channel is looked up by the "cid" parameter, taken from the query first and then
        // from the form.
        const NewsChannelPage* channel = newsChannelPage(rec.param("cid"));
        if (!channel)
            return Reply::notFound();
        return Reply::text(expandPlaceholders(newsListPage(*channel), Expansion{base, "", 0}), html);
    }
    // Any id is answered, even an empty one, which gives headline 0 and an empty number.
    if (rec.path == "news/article.html")
        return Reply::text(newsArticlePage(rec.param("id")), html);
    // The exposure and click addresses built by the script get a plain "ok"; their ad and n
    // parameters are not read.
    if (rec.path == "news/pv" || rec.path == "news/click")
        return Reply::text("ok");
    return std::nullopt;
}

} // namespace sandbox
