/*
 * Registers the HTTP routes the net tests call on the local test server. They cover an echo of
 * each request as JSON, replies of a chosen content type or status, a handler that stalls in the
 * test server until released, and bodies of a chosen size sent with or without a Content-Length.
 * They also cover gzip bodies, slow trickles, and 1000-byte pattern downloads that honour, ignore,
 * refuse or cut a byte range. NetTest::SetUp calls addRoutes before starting the server. The
 * /stall and /slow handlers reach the fixture's server member through the captured this, so the
 * test can count and release stalled handlers.
 */
#include "tests/net/NetFixture.h"
#include "platform/base/Json.h"

#include "platform/base/Value.h"

#include <zlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace nettest {

namespace {

// N bytes of 'x', gzip-compressed (a thousandth of the size or less), made once per size.
const std::string& gzipOf(size_t bytes)
{
    // The lock is held for the whole build, so two handler threads asking for the same size at
    // once compress it only once. Map entries never move on insertion, so a returned reference
    // stays valid after later sizes are added.
    static std::mutex mutex;
    static std::map<size_t, std::string> made;
    std::lock_guard<std::mutex> lock(mutex);
    // try_emplace adds an empty entry only for a size not seen before; a repeated size returns the
    // stored string at once.
    auto [it, added] = made.try_emplace(bytes);
    if (!added)
        return it->second;
    z_stream z{};
    // Window bits 15 + 16 make zlib write a gzip header and trailer instead of a bare zlib stream,
    // which the Content-Encoding: gzip of /gzip requires; level 9 with memory level 9 gives the
    // smallest output.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // One megabyte of 'x' is fed again and again, so even a 64 MB decoded size costs only this
    // block plus the compressed result in memory.
    const std::string block(1 << 20, 'x');
    std::string out;
    char buffer[1 << 16];
    size_t left = bytes;
    int flush = Z_NO_FLUSH;
    // Each pass feeds up to one block, and the pass that empties left asks for Z_FINISH, which
    // ends the loop. For bytes = 2.5 MB the passes feed 1 MB, 1 MB, then 0.5 MB with Z_FINISH. For
    // bytes = 0 the first pass feeds nothing and finishes at once, giving an empty gzip stream.
    while (flush != Z_FINISH) {
        size_t n = std::min(left, block.size());
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = static_cast<uInt>(n);
        // A full 64 KB output buffer means deflate may hold more output for this input or for the
        // finish, so it is called again until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // The entry is filled only once compression is complete and still under the lock, so no caller
    // can see a partly built string.
    it->second = std::move(out);
    return it->second;
}

} // namespace

void NetTest::addRoutes(httplib::Server& http)
{
    // The reply echoes the method, the raw target, the body, the Content-Type and Cookie headers,
    // and the parsed query and form parameters as JSON, so tests can check exactly what the client
    // sent. A header the request lacks comes back as an empty string.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        base::Value out = base::Value::object();
        out["method"] = req.method;
        out["target"] = req.target;
        out["body"] = req.body;
        out["contentType"] = req.get_header_value("Content-Type");
        out["cookie"] = req.get_header_value("Cookie");
        base::Value params = base::Value::object();
        for (const auto& [k, v] : req.params)
            params[k] = v;
        out["params"] = params;
        res.set_content(base::toJson(out), "application/json");
    };
    http.Get("/echo", echo);
    http.Post("/echo", echo);
    // /typed?type=<content type>&body=<text>: answers body with that content type.
    http.Get("/typed", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("body"), req.get_param_value("type").c_str());
    });
    // The digits in the path become the status. For example, /status/404 answers 404 with a fixed
    // JSON body, so tests can check that an error keeps both the status and the body.
    http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content(R"({"error":"gone"})", "application/json");
    });
    // stall runs on the handler's thread before any content is set, so the client sees no reply
    // bytes until the test releases the server.
    http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        server.stall();
        res.set_content("{}", "application/json");
    });
    // The target comes straight from the to parameter, whatever its scheme, so the client can be
    // offered non-HTTP redirects.
    http.Get("/redirect",
             [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.get_param_value("to")); });
    http.Get("/setcookie", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=abc123; Path=/");
        res.set_content("{}", "application/json");
    });

    // /big?bytes=N&declared=0|1: one JSON string of N bytes, with or without a Content-Length.
    // The body is made as it is sent, so a huge one costs the server nothing up front.
    http.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
        size_t bytes = std::stoul(req.get_param_value("bytes"));
        // piece writes up to 64 KB of 'x' from offset and turns the first and last bytes of the
        // whole body into double quotes, so the body parses as one JSON string of bytes - 2
        // characters. For bytes = 100000, offset 0 writes 65536 bytes starting with a quote, and
        // offset 65536 writes 34464 bytes ending with one.
        auto piece = [bytes](size_t offset, httplib::DataSink& sink) {
            static const std::string xs(64 << 10, 'x');
            size_t n = std::min<size_t>(bytes - offset, xs.size());
            std::string chunk = xs.substr(0, n);
            if (offset == 0)
                chunk[0] = '"';
            if (offset + n == bytes)
                chunk[n - 1] = '"';
            return sink.write(chunk.data(), n);
        };
        // With declared=1 the length is known up front and sent as Content-Length, and the library
        // calls the provider until that many bytes are out. Otherwise the body goes out chunked,
        // and the provider ends it itself with done once offset reaches bytes.
        if (req.get_param_value("declared") == "1") {
            res.set_content_provider(
                bytes, "application/json",
                [piece](size_t offset, size_t, httplib::DataSink& sink) { return piece(offset, sink); });
            return;
        }
        res.set_chunked_content_provider("application/json", [bytes, piece](size_t offset, httplib::DataSink& sink) {
            if (offset >= bytes) {
                sink.done();
                return true;
            }
            return piece(offset, sink);
        });
    });
    // /numbers?count=N: a JSON array of N small numbers, slow to parse for its size.
    http.Get("/numbers", [](const httplib::Request& req, httplib::Response& res) {
        size_t count = std::stoul(req.get_param_value("count"));
        std::string body = "[";
        // The first element adds one byte and each later one adds two, so count = 3 gives [7,7,7],
        // 7 bytes, or 2 * count + 1 in all; the reserve covers that.
        body.reserve(count * 2 + 2);
        for (size_t i = 0; i < count; ++i)
            body += i ? ",7" : "7";
        res.set_content(body + "]", "application/json");
    });
    // /gzip?bytes=N: N bytes once decoded, sent gzip-compressed.
    http.Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        // Repeated requests for one size reuse the string gzipOf built the first time.
        res.set_content(gzipOf(std::stoul(req.get_param_value("bytes"))), "application/octet-stream");
    });
    // /trickle?chunk=N&gap=MS&total=N: N bytes every MS milliseconds up to total bytes
    // (or until the client goes away).
    http.Get("/trickle", [](const httplib::Request& req, httplib::Response& res) {
        size_t chunk = std::stoul(req.get_param_value("chunk"));
        int gap = std::stoi(req.get_param_value("gap"));
        size_t total = std::stoul(req.get_param_value("total"));
        // Each call sleeps gap milliseconds before writing, so the provider thread paces the body.
        // The last chunk is cut to what is left: chunk 400 with total 1000 sends 400, 400, then
        // 200.
        res.set_chunked_content_provider("text/plain", [=](size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(gap));
            return sink.write(std::string(std::min(chunk, total - offset), 't').data(),
                              std::min(chunk, total - offset));
        });
    });

    // Downloads: the whole pattern with a validator (ranges served by the server library),
    // a transfer cut after 400 of 1000 bytes, and one that stops after 400 bytes until released.
    http.Get("/file", [](const httplib::Request&, httplib::Response& res) {
        // The same ETag is sent by /cut and /slow, so a download resumed from either sees the same
        // validator as the whole file.
        res.set_header("ETag", "\"v1\"");
        res.set_content(patternBody(), "video/mp4");
    });
    // Servers that do not honour a range: one sends the whole body (200), one refuses (416).
    http.Get("/norange", [](const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        // Chunked output with status 200 ignores any Range header. The first call writes the whole
        // pattern, and the next, at offset 1000, ends the body.
        res.set_chunked_content_provider("video/mp4", [](size_t offset, httplib::DataSink& sink) {
            static const std::string body = patternBody();
            if (offset < body.size())
                sink.write(body.data() + offset, body.size() - offset);
            else
                sink.done();
            return true;
        });
    });
    http.Get("/range416", [](const httplib::Request& req, httplib::Response& res) {
        // Any Range header, whatever bytes it asks for, gets a bare 416 with no Content-Range; a
        // plain GET still gets the whole pattern.
        if (req.has_header("Range")) {
            res.status = 416;
            return;
        }
        res.status = 200;
        res.set_content(patternBody(), "video/mp4");
    });
    // A server that answers a range starting at the end with 416 and the whole size.
    http.Get("/whole416", [](const httplib::Request& req, httplib::Response& res) {
        if (req.has_header("Range")) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */1000");
            return;
        }
        res.set_content(patternBody(), "video/mp4");
    });
    http.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("ETag", "\"v1\"");
        // Content-Length is declared as 1000, but at offset 400 the provider returns false and the
        // library abandons the transfer, so the body stops short of its declared length.
        res.set_content_provider(1000, "video/mp4", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 400)
                return false;
            static const std::string body = patternBody();
            sink.write(body.data() + offset, 400 - offset);
            return true;
        });
    });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("ETag", "\"v1\"");
        res.set_content_provider(1000, "video/mp4", [this](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string body = patternBody();
            // Bytes before 400 go out at once, capped by the length the library asks for. The
            // first call at or past 400 blocks this thread in stall until the test releases it,
            // then sends the rest up to 1000.
            if (offset < 400)
                return sink.write(body.data() + offset, std::min<size_t>(length, 400 - offset));
            server.stall();
            return sink.write(body.data() + offset, std::min<size_t>(length, 1000 - offset));
        });
    });
}

} // namespace nettest
