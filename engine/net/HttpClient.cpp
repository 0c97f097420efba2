// The HTTP client on libcurl's multi interface, so that the worker can be woken out of a transfer at any moment.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "engine/base/Immortal.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"

namespace engine {

namespace {

// How long `stop` waits for the worker to wind up before it leaves the thread to finish on its own.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
// The longest the worker sleeps in a transfer without looking at the stop flag, in milliseconds.
constexpr int kPollMilliseconds = 200;

bool hasAllowedScheme(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            const char c = url[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

struct Download {
    std::string* data;
    std::size_t maxBytes;
    bool overflowed = false;
};

// libcurl calls this for each piece of the body. The cap applies to the sum: with a cap of 100 and
// 90 bytes held, a piece of 10 is taken and one of 11 sets `overflowed`.
std::size_t appendBody(char* bytes, std::size_t size, std::size_t count, void* context) {
    auto& download = *static_cast<Download*>(context);
    const std::size_t length = size * count;
    if (download.data->size() + length > download.maxBytes) {
        download.overflowed = true;
        return 0;  // makes the transfer fail
    }
    download.data->append(bytes, length);
    return length;
}

// What the client and its worker share. The worker keeps it alive, so that a worker left behind by `stop` is safe.
struct Shared {
    std::mutex lock;
    // Serves both directions: the worker waits on it for a request or a stop, and `stop` waits on
    // it for `exited`.
    std::condition_variable changed;
    std::deque<HttpRequest> queue;
    std::deque<HttpResponse> finished;
    HttpLimits limits;
    bool stopping = false;
    bool exited = false;
    // Goes with `stopping`, but is atomic so that a running transfer can test it without the lock.
    std::atomic<bool> abort{false};
    std::atomic<int> outstanding{0};
    CURLM* multi = nullptr;

    // Runs when the last owner lets go, client or worker, so the handle is not freed under a
    // running transfer.
    ~Shared() {
        if (multi != nullptr) curl_multi_cleanup(multi);
    }
};

void failWith(HttpResponse& response, std::string error) {
    response.succeeded = false;
    response.error = std::move(error);
}

// Runs one request on the worker's thread and reports a failure inside the response. The request
// moves into the response first, and curl reads the address and body from there.
HttpResponse perform(Shared& shared, HttpRequest request, const HttpLimits& limits) {
    HttpResponse response;
    response.request = std::move(request);
    const std::string& url = response.request.url;
    if (!hasAllowedScheme(url)) {
        failWith(response, "only http and https addresses are allowed");
        return response;
    }

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        failWith(response, "cannot start a transfer");
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Download download{&response.data, limits.maxBytes};
    // An empty `Expect:` removes the header curl may add to larger posts, which would make it wait
    // for a go-ahead before sending the body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; it ends below as a failure such as "status 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The explicit size lets the body contain zero bytes. curl keeps only the pointer to the data,
    // so `response` must not lose its body before the handle is cleaned up.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(response.request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, response.request.body.data());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    // Refuses an answer whose announced length is over the cap; `appendBody` counts what really
    // arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    CURLcode result = CURLE_OK;
    bool done = false;
    curl_multi_add_handle(shared.multi, easy);
    // Each round moves the transfer on, looks for its completion and then sleeps until there is
    // network activity, a wake-up from `stop` or the poll limit.
    while (!done && !shared.abort.load()) {
        int running = 0;
        if (curl_multi_perform(shared.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(shared.multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                // Copied at once, because the message does not outlive the removal of the handle.
                result = message->data.result;
                done = true;
            }
        }
        if (!done) curl_multi_poll(shared.multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Must come before the clean-up, which discards the status.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    curl_multi_remove_handle(shared.multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);

    if (!done) {
        failWith(response, "abandoned");
    } else if (download.overflowed || result == CURLE_FILESIZE_EXCEEDED) {
        failWith(response, concat("the answer is larger than ", limits.maxBytes, " bytes"));
    } else if (result != CURLE_OK) {
        failWith(response, errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(result));
    } else if (response.status < 200 || response.status > 299) {
        failWith(response, concat("status ", response.status));
    } else {
        response.succeeded = true;
    }
    // The body of an error page is not passed on, only its status and reason.
    if (!response.succeeded) response.data.clear();
    return response;
}

// Takes one request at a time, which keeps the answers in sending order. The lock is held only
// around the shared queues, never during a transfer.
void work(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        HttpRequest request;
        HttpLimits limits;
        {
            std::unique_lock guard(shared->lock);
            shared->changed.wait(guard, [&] { return shared->stopping || !shared->queue.empty(); });
            if (shared->stopping) break;
            request = std::move(shared->queue.front());
            shared->queue.pop_front();
            limits = shared->limits;
        }
        HttpResponse response = perform(*shared, std::move(request), limits);
        // The body carries the session id, so only the address and the reason are logged.
        if (!response.succeeded && !shared->abort.load())
            logMessage("http: ", response.request.url, " failed: ", response.error);
        const std::scoped_lock guard(shared->lock);
        // `stop` has already emptied `finished` and zeroed the count, so a late answer is dropped.
        // Leaving the loop releases this guard before the lock is taken again below.
        if (shared->stopping) break;
        shared->finished.push_back(std::move(response));
    }
    const std::scoped_lock guard(shared->lock);
    shared->exited = true;
    shared->changed.notify_all();
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {}) : shared_(std::make_shared<Shared>()) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        shared_->limits = limits;
        shared_->multi = curl_multi_init();
        // Started last, because the worker uses the limits and the multi handle. The thread gets
        // its own copy of the shared pointer.
        worker_ = std::thread(work, shared_);
    }

    // Destroying a joinable `std::thread` ends the program; `stop` leaves it joined or detached.
    ~CurlHttpClient() override { stop(); }
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest request) override {
        {
            const std::scoped_lock guard(shared_->lock);
            if (shared_->stopping) return;
            shared_->queue.push_back(std::move(request));
            // Counted under the lock, so that it cannot slip in after `stop` has zeroed the count.
            shared_->outstanding.fetch_add(1);
        }
        shared_->changed.notify_all();
    }

    void dispatch(const std::function<void(const HttpResponse&)>& deliver) override {
        // Most frames find nothing, and even an empty deque takes memory: only a frame with answers makes one.
        {
            const std::scoped_lock guard(shared_->lock);
            if (shared_->finished.empty()) return;
        }
        std::deque<HttpResponse> ready;
        {
            const std::scoped_lock guard(shared_->lock);
            // The answers are taken out under the lock but delivered without it, so `deliver` may
            // call `send`.
            ready.swap(shared_->finished);
        }
        for (const HttpResponse& response : ready) {
            shared_->outstanding.fetch_sub(1);
            deliver(response);
        }
    }

    int outstanding() const override { return shared_->outstanding.load(); }

    // A transfer under way keeps the copy that `work` took.
    void setLimits(HttpLimits limits) override {
        const std::scoped_lock guard(shared_->lock);
        shared_->limits = limits;
    }

    // A second call returns at once, as the thread is no longer joinable after a join or detach.
    void stop() override {
        {
            std::unique_lock guard(shared_->lock);
            if (!worker_.joinable()) return;
            shared_->stopping = true;
            shared_->abort.store(true);
            shared_->queue.clear();
            shared_->finished.clear();
            shared_->outstanding.store(0);
            shared_->changed.notify_all();
            // Comes after `abort` is set, so the woken loop sees it. curl allows this call from
            // another thread.
            curl_multi_wakeup(shared_->multi);
            // A transfer that is stuck where curl cannot be woken (a slow name look-up) is left behind.
            if (!shared_->changed.wait_for(guard, kStopGrace, [&] { return shared_->exited; })) {
                logMessage("http: leaving a stalled request behind");
                worker_.detach();
                return;
            }
        }
        // Outside the lock, with the worker already past its last use of the shared state.
        worker_.join();
    }

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace

HttpClient& HttpClient::instance() {
    static Immortal<CurlHttpClient> client;
    return *client;
}

// Destroying the result runs `stop`, which may wait for up to `kStopGrace`.
std::unique_ptr<HttpClient> HttpClient::create(HttpLimits limits) {
    return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace engine
