// The host callback double of every test that drives an effect: records each
// request and answers from a table (0 for opcodes without an entry; the
// version query answers 2400, begin-edit and end-edit 1, as hosts do). One
// recorder is active at a time, because the callback is a plain function.
//
// Hooks let a test act as a host that reacts inside a request (closing the
// editor from inside begin-edit, say): onIdle runs for each audioMasterIdle,
// onRequest for every request but the version query, each after the request
// was recorded.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/AEffect.h"
#include "host/Opcodes.h"

struct HostCall {
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
};
using HostRequest = HostCall;

class RecordingHost {
public:
    RecordingHost() { active() = this; }
    ~RecordingHost() { active() = nullptr; }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt) {
        RecordingHost* host = active();
        if (!host) return 0;
        const HostCall call{effect, opcode, index, value, ptr, opt};
        host->calls.push_back(call);
        if (opcode != audioMasterVersion) {
            host->requests.push_back(call);
            if (opcode == audioMasterIdle && host->onIdle) host->onIdle();
            if (host->onRequest) host->onRequest(call);
        }
        auto it = host->answers.find(opcode);
        return it == host->answers.end() ? 0 : it->second;
    }

    // Requests other than the version query as text, in order: "automate 13
    // 0.505", "begin-edit 13", "end-edit 13", "idle", "opcode O I".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        char text[64];
        for (const HostCall& r : requests) {
            switch (r.opcode) {
                case audioMasterAutomate:
                    std::snprintf(text, sizeof text, "automate %d %.3f", r.index,
                                  static_cast<double>(r.opt));
                    break;
                case audioMasterBeginEdit:
                    std::snprintf(text, sizeof text, "begin-edit %d", r.index);
                    break;
                case audioMasterEndEdit: std::snprintf(text, sizeof text, "end-edit %d", r.index); break;
                case audioMasterIdle: std::snprintf(text, sizeof text, "idle"); break;
                default: std::snprintf(text, sizeof text, "opcode %d %d", r.opcode, r.index); break;
            }
            out.emplace_back(text);
        }
        return out;
    }
    void clear() {
        calls.clear();
        requests.clear();
    }

    std::vector<HostCall> calls;     // every request, the version query included
    std::vector<HostCall> requests;  // every request but the version query
    std::map<VstInt32, VstIntPtr> answers{
        {audioMasterVersion, 2400}, {audioMasterBeginEdit, 1}, {audioMasterEndEdit, 1}};
    std::function<void()> onIdle;
    std::function<void(const HostCall&)> onRequest;

private:
    static RecordingHost*& active() {
        static RecordingHost* host = nullptr;
        return host;
    }
};
