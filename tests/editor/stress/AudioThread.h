// The host's audio thread of the stress run: calls the effect's
// processReplacing over and over with noise, the block size the host last
// announced, until stopped. The host pauses it (Pause) around the calls a
// real host makes only while audio is stopped: suspend/resume, sample-rate
// and block-size changes, effect creation and destruction.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/AEffect.h"

namespace editor_stress {

class AudioThread {
public:
    AudioThread() = default;
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;
    ~AudioThread() { stop(); }

    void start(AEffect* effect);
    void stop();
    void setBlockSize(int32_t frames);
    // Blocks processed since the last start.
    uint64_t blocks() const { return blockCount.load(); }

    // Holds the audio thread between two blocks for the scope's length.
    class Pause {
    public:
        explicit Pause(AudioThread& audio) : lock(audio.gate) {}

    private:
        std::lock_guard<std::mutex> lock;
    };

private:
    void run();

    static constexpr int32_t kMaxFrames = 4096;
    AEffect* effect = nullptr;
    std::thread worker;
    std::mutex gate;
    std::atomic<bool> running{false};
    std::atomic<int32_t> frames{512};
    std::atomic<uint64_t> blockCount{0};
    float buffers[4][kMaxFrames] = {};
};

}  // namespace editor_stress
