/*
 * Runs HTTPS requests through libcurl without blocking the caller. start() only sets up an
 * exchange; the transfers advance inside takeFinished(), which therefore has to be called again
 * and again, and which hands over each finished reply once. Every exchange, finished or not, is
 * released through abort().
 */
#include <curl/curl.h>

#include "engine/backends/backends.h"

namespace drunvald {
namespace {

// In bytes, 64 MiB for one reply.
constexpr size_t kLargestReply = 64 << 20;

// curl hands over the reply in pieces, always with an element size of 1, so `count` is the number
// of bytes. Returning less than `count` makes curl break off the transfer, which replyOf() then
// reports as an error.
size_t appendToReply(char* bytes, size_t, size_t count, void* target) {
    std::string& text = *static_cast<std::string*>(target);
    if (text.size() + count > kLargestReply) return 0;
    text.append(bytes, count);
    return count;
}

/// All exchanges share one multi handle, which keeps the connection open between them.
class HttpsClient final : public HttpClient {
public:
    HttpsClient(Log& log, std::string trustedCertificate)
        : log_(log), trustedCertificate_(std::move(trustedCertificate)) {}

    // curl wants the easy handles removed before their multi handle is cleaned up. Each abort()
    // erases its entry, which ends the loop.
    ~HttpsClient() override {
        while (!exchanges_.empty()) abort(exchanges_.begin()->first);
        curl_multi_cleanup(multi_);
    }

private:
    struct Exchange {
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        std::string text;
    };

    void start(HttpHandle handle, const HttpRequest& request) override {
        // Creates the entry and, with it, the easy handle, so `handle` must not belong to a
        // running exchange. Map entries never move, which lets curl keep a pointer to `text`.
        Exchange& exchange = exchanges_[handle];
        for (const auto& [name, value] : request.headers) {
            std::string line = name;
            line.append(": ").append(value);
            exchange.headers = curl_slist_append(exchange.headers, line.c_str());
        }
        CURL* easy = exchange.easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        // curl does not copy this list, so it stays in the exchange until the transfer is over.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange.headers);
        // The size must come before the body: without it, curl would measure the body as a C
        // string and stop at the first zero byte. The body is then copied, so the request need not
        // outlive this call.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendToReply);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange.text);
        // This replaces only the bundle file; the system's folder of authorities is still consulted.
        if (!trustedCertificate_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificate_.c_str());
        curl_multi_add_handle(multi_, easy);
    }

    void abort(HttpHandle handle) override {
        // An unknown handle does nothing, so aborting twice is harmless. The extracted entry lives
        // until the function returns, and the header list is freed only after the handle that uses
        // it.
        const auto entry = exchanges_.extract(handle);
        if (!entry) return;
        curl_multi_remove_handle(multi_, entry.mapped().easy);
        curl_easy_cleanup(entry.mapped().easy);
        curl_slist_free_all(entry.mapped().headers);
    }

    std::vector<Finished> takeFinished() override {
        std::vector<Finished> finished;
        int remaining = 0;
        curl_multi_perform(multi_, &remaining);
        while (const CURLMsg* message = curl_multi_info_read(multi_, &remaining)) {
            for (auto& [handle, exchange] : exchanges_) {
                if (exchange.easy != message->easy_handle) continue;
                finished.push_back({handle, replyOf(exchange, message->data.result)});
            }
        }
        // Only after both loops, because abort() erases from the map being walked and invalidates
        // curl's messages.
        for (const Finished& done : finished) abort(done.handle);
        return finished;
    }

    /// A reply that broke off counts as none, so that half a text is never taken for the whole.
    HttpReply replyOf(Exchange& exchange, CURLcode result) {
        // Waiting out the request's time is no failure of the exchange: the server has only not answered.
        if (result == CURLE_OPERATION_TIMEDOUT) return {};
        if (result != CURLE_OK) {
            log_.info("A request failed: {}", curl_easy_strerror(result));
            return {.isError = true};
        }
        // An HTTP error such as 404 arrives here too, with its status and text, because for curl
        // the transfer succeeded.
        long status = 0;
        curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
        return {.status = static_cast<int>(status), .text = std::move(exchange.text)};
    }

    Log& log_;
    std::string trustedCertificate_;
    CURLM* multi_ = curl_multi_init();
    std::map<HttpHandle, Exchange> exchanges_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpsClient(Log& log, std::string trustedCertificate) {
    // Must precede the client, whose `multi_` is created during construction.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return std::make_unique<HttpsClient>(log, std::move(trustedCertificate));
}

}  // namespace drunvald
