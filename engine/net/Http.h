#pragma once

// The game's HTTP client: POST requests sent one at a time on a worker thread, answered on the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url;
    /// The form body that is posted; the response carries it back, so that a screen knows what an answer is about.
    std::string body;
    /// Free text that the sender attaches, such as a tag.
    std::string tag;
};

class HttpResponse {
public:
    HttpRequest request;
    /// True when a status in 200..299 came back in time and within the size cap.
    bool succeeded = false;
    long status = 0;
    std::string data;
    /// Why it failed, for the log.
    std::string error;
};

struct HttpLimits {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{30000};
    std::size_t maxBytes = 8 << 20;
};

/// One worker; answers come back in the order their requests were sent, each as a failure if it went wrong.
/// Only http and https are accepted, and certificates are verified. Quitting never waits for a stalled request.
class HttpClient {
public:
    /// The game's client. It is never destroyed: `stop` it before leaving `main`.
    static HttpClient& instance();
    /// A client of its own, for a tool or a test; destroying it stops it.
    static std::unique_ptr<HttpClient> create(HttpLimits limits = {});

    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request) = 0;
    /// Called on the main thread once a frame: hands every finished response to `deliver`.
    virtual void dispatch(const std::function<void(const HttpResponse&)>& deliver) = 0;
    /// Requests sent and not yet delivered.
    virtual int outstanding() const = 0;
    /// Applies from the next request that starts.
    virtual void setLimits(HttpLimits limits) = 0;
    /// Abandons what is queued or in flight and ends the worker, without waiting for a stalled server. Later requests
    /// and undelivered responses are dropped.
    virtual void stop() = 0;
};

}  // namespace engine
