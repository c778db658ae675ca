// An HF tag reader played on an in-memory line.
//
// It answers what the windows write as the reader would: its identity to
// "SGLN?\r", the tag in its field to a tag request, and a write changes the
// tag. What it sends arrives a few bytes a tick (advance()), after any noise,
// so a reply is always split across polls. script() puts a particular answer
// in front of the played ones; a request with nothing to answer stays silent.
// It needs no test library, so the window tests play a pseudo-terminal with it.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/serialport.h"

namespace vlk::test {

inline constexpr std::string_view kPrefix = "6001234567";
inline constexpr std::string_view kReaderUri = "urn:epc:tag:sgln-96:0.6001234567.12.RDR000123";
inline constexpr std::string_view kTagUri = "urn:epc:tag:sgtin-96:1.6001234567.025.123456789012";

inline std::string answerOf(std::string_view uri) { return "SUCCESS: " + std::string(uri) + "\r\n"; }

class PlayedReader : public SerialPort {
public:
    std::string identity{kReaderUri};   // empty: the reader does not answer "SGLN?"
    std::string tag{kTagUri};           // empty: no tag in the field
    std::string tagAfterWrite;          // what a write leaves on the tag; empty: what was written
    bool keepsWrites = true;
    std::string refusesWrites;          // not empty: every write fails with this error
    std::size_t piece = 7;              // bytes arriving a tick
    std::string noise = std::string("\0\xff", 2);
    bool open = true;

    std::vector<std::string> written;

    void script(std::string command, std::string answer) { scripted_[std::move(command)].push_back(std::move(answer)); }
    // Bytes on the line before anything is asked.
    void arriveNow(std::string_view bytes) { arrived_ += bytes; }
    // A tenth of a second passes.
    void advance()
    {
        if (sending_.empty()) return;
        const std::size_t n = std::min(piece, sending_.size());
        arrived_ += sending_.substr(0, n);
        sending_.erase(0, n);
    }
    std::size_t count(std::string_view command) const
    {
        return static_cast<std::size_t>(std::count(written.begin(), written.end(), command));
    }

    bool isOpen() const override { return open; }
    void purge() override { arrived_.clear(); }
    bool write(std::string_view bytes) override
    {
        if (!refusesWrites.empty()) {
            error_ = refusesWrites;
            return false;
        }
        written.emplace_back(bytes);
        const std::string command(bytes);
        if (auto s = scripted_.find(command); s != scripted_.end() && !s->second.empty()) {
            send(s->second.front());
            s->second.pop_front();
        } else if (command == "SGLN?\r") {
            if (!identity.empty()) send(answerOf(identity));
        } else if (command == "SGTIN?\r" || command == "SGTIN1?\r") {
            if (!tag.empty()) send(answerOf(tag));
        } else if (command.starts_with("SGTIN=") && command.ends_with("\r")) {
            if (keepsWrites) tag = tagAfterWrite.empty() ? command.substr(6, command.size() - 7) : tagAfterWrite;
            send("SUCCESS: WRITTEN\r\n");
        }
        return open;
    }
    std::size_t waiting() override { return arrived_.size(); }
    std::string read(std::size_t maximum) override
    {
        std::string out = arrived_.substr(0, maximum);
        arrived_.erase(0, out.size());
        return out;
    }
    void close() override { open = false; }
    const std::string& error() const override { return error_; }

private:
    void send(const std::string& answer) { sending_ += noise + answer; }

    std::map<std::string, std::deque<std::string>> scripted_;
    std::string sending_;
    std::string arrived_;
    std::string error_;
};

}  // namespace vlk::test
