/*
 * Accepts connections on a background thread and records each complete request before answering
 * it. Set failFirst and pages first, then call Start, and only then ask for a Url, since the port
 * is unknown before. Requests may be called at any time: the list is shared between the threads
 * under the mutex, while the other settings are read without a lock. The destructor raises the
 * stop flag and waits for the thread.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the services' tests: one connection at a time, one
// request each, on a port the system picks. It keeps what it was sent, answers 503 to the first
// `failFirst` requests and 200 after, and serves `pages` by path. It stops with its owner.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
public:
    struct Request {
        std::string method, path, body;
    };

    int failFirst = 0;
    std::map<std::string, std::string> pages;  // path -> HTML

    ~LoopbackServer() {
        // The flag comes first so that the join can end, and the socket is closed only once the
        // thread no longer polls it.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (socket_ >= 0) ::close(socket_);
    }

    // Call it once: assigning to a thread that is still joinable ends the program.
    void Start() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The port was left at zero for the system to choose, so the real one is read back here.
        socklen_t size = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        ::listen(socket_, 8);
        thread_ = std::thread([this] { Serve(); });
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Request> Requests() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        // Bounded: a test that forgets its server does not keep it running.
        for (int rounds = 0; !stop_ && rounds < 200000; ++rounds) {
            pollfd wait{socket_, POLLIN, 0};
            // The 20 ms limit lets an idle server notice the stop flag soon.
            if (::poll(&wait, 1, 20) <= 0) continue;
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos, length = 0;
        while (true) {
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                // Looked for in the headers only, so the same text in a body is ignored. The name
                // with its colon is 15 characters; without it the length stays 0.
                const std::size_t at = data.find("Content-Length:");
                if (at != std::string::npos && at < headerEnd)
                    length = std::stoul(data.substr(at + 15));
            }
            // The 4 is the blank line's "\r\n\r\n": headers ending at 100 with a length of 20 need
            // 124 bytes.
            if (data.size() >= headerEnd + 4 + length) break;
        }
        Request request;
        request.method = data.substr(0, data.find(' '));
        const std::size_t pathAt = data.find(' ') + 1;
        request.path = data.substr(pathAt, data.find(' ', pathAt) - pathAt);
        request.body = data.substr(headerEnd + 4, length);
        int number;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            // Counted from 1 under the same lock, so failFirst = 2 refuses requests 1 and 2.
            number = static_cast<int>(requests_.size());
        }
        std::string status = "200 OK", body = "ok", type = "text/plain";
        if (number <= failFirst) {
            status = "503 Service Unavailable";
            body = "busy";
        } else if (const auto page = pages.find(request.path); page != pages.end()) {
            body = page->second;
            type = "text/html";
        }
        const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                                   "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace testsupport
