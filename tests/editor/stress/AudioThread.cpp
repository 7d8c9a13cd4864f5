#include "tests/editor/stress/AudioThread.h"

#include <chrono>

#include "tests/editor/stress/StressRandom.h"

namespace editor_stress {

void AudioThread::start(AEffect* target) {
    stop();
    effect = target;
    blockCount = 0;
    running = true;
    worker = std::thread([this] { run(); });
}

void AudioThread::stop() {
    running = false;
    if (worker.joinable()) worker.join();
    effect = nullptr;
}

void AudioThread::setBlockSize(int32_t n) { frames = n < 1 ? 1 : (n > kMaxFrames ? kMaxFrames : n); }

void AudioThread::run() {
    StressRandom noise(12345);
    while (running) {
        {
            std::lock_guard<std::mutex> lock(gate);
            const int32_t n = frames;
            for (int32_t i = 0; i < n; ++i) {
                buffers[0][i] = noise.unit() * 2.0f - 1.0f;
                buffers[1][i] = noise.unit() * 2.0f - 1.0f;
            }
            float* in[2] = {buffers[0], buffers[1]};
            float* out[2] = {buffers[2], buffers[3]};
            if (effect && effect->processReplacing) effect->processReplacing(effect, in, out, n);
            ++blockCount;
        }
        // A real host's audio thread waits for the device between blocks;
        // without a pause this one would take a whole core from the UI thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace editor_stress
