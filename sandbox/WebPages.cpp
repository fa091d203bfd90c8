// Web pages for the web view: page files, a redirect, and cookies set and shown.
#include "sandbox/Endpoints.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace sandbox {

namespace {

// Each of <, >, & and " becomes its entity and every other byte is copied as is, so text reads
// literally in element content or a double-quoted attribute; "a<b" becomes "a&lt;b".
std::string htmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The title and the text are both escaped, so a request path or a cookie header echoed through
// this page shows as text rather than markup.
std::string plainPage(const std::string& title, const std::string& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title)
        + "</title></head><body><h1>" + htmlEscape(title) + "</h1><p>" + htmlEscape(text) + "</p></body></html>";
}

// The same server under its other loopback name: a different origin for the browser.
std::string otherBase(const std::string& base)
{
    const std::string ip = "127.0.0.1";
    const std::string name = "localhost";
    std::string out = base;
    if (auto at = out.find(ip); at != std::string::npos)
        out.replace(at, ip.size(), name);
    else if (auto at2 = out.find(name); at2 != std::string::npos)
        out.replace(at2, name.size(), ip);
    return out;
}

bool isPageName(const std::string& name)
{
    // Accepts 1 to 64 letters, digits, '-' or '_'. Slashes and dots are refused, so the file path
    // built from the name stays inside contentDir/web.
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

// A cookie name or value as the sandbox accepts it: no separators, no controls.
bool isCookieToken(const std::string& text)
{
    // Accepts 1 to 256 bytes. The test c <= ' ' refuses space and control bytes; where char is
    // signed, bytes above 0x7f are negative and are refused too.
    if (text.empty() || text.size() > 256)
        return false;
    for (char c : text)
        if (c <= ' ' || c == ';' || c == ',' || c == '=' || c == '"' || c == '\\' || c == 0x7f)
            return false;
    return true;
}

} // namespace

Reply webPage(const RequestRecord& rec, const std::string& base, const std::string& contentDir)
{
    const std::string html = "text/html; charset=utf-8";
    // News pages are tried first, so a path they answer never reaches the checks below.
    if (auto news = newsPage(rec, base))
        return *news;
    if (rec.path == "redirect") {
        std::string to = rec.param("to");
        // only to this server's own pages
        if (to.rfind("/web/", 0) != 0)
            return Reply::text(plainPage("400", "redirect target must start with /web/"), html);
        Reply reply = Reply::text(plainPage("302", to), html);
        reply.status = 302;
        reply.headers.emplace_back("Location", to);
        return reply;
    }
    if (rec.path == "wait") {
        // A slow page: answers after s seconds (at most 30).
        double seconds = std::atof(rec.param("s").c_str());
        // atof gives 0 for text it cannot read, and this test also catches NaN and negatives. "45"
        // passes here and is capped at 30 on the next line.
        if (!(seconds > 0))
            seconds = 0;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 30.0)));
        return Reply::text(plainPage("慢页面", "waited"), html);
    }
    if (rec.path == "cookie/set") {
        std::string name = rec.param("name");
        std::string value = rec.param("value");
        if (!isCookieToken(name) || !isCookieToken(value))
            return Reply::text(plainPage("400", "bad cookie"), html);
        Reply reply = Reply::text(plainPage("cookie set", name), html);
        // The cookie covers every path on the server and expires after 86400 seconds.
        reply.headers.emplace_back("Set-Cookie", name + "=" + value + "; Path=/; Max-Age=86400");
        return reply;
    }
    if (rec.path == "cookie/show") {
        std::string cookies = rec.header("Cookie");
        return Reply::text(plainPage("cookies", cookies), html);
    }
    if (isPageName(rec.path)) {
        // The file is read in binary mode, so its bytes reach the page unchanged.
        std::ifstream in(contentDir + "/web/" + rec.path + ".html", std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            std::string page = text.str();
            const std::string other = "{{otherBase}}";
            // Every occurrence is replaced, searching from the start each time, before the general
            // expansion runs.
            for (size_t at; (at = page.find(other)) != std::string::npos;)
                page.replace(at, other.size(), otherBase(base));
            Reply reply = Reply::text(expandPlaceholders(page, Expansion{base, "", 0}), html);
            return reply;
        }
    }
    // An unknown name, a refused name or a missing file all end here, with a page showing the
    // path.
    return Reply::text(plainPage("澜屿视频", rec.path), html);
}

} // namespace sandbox
