// A 32-bit Windows host may call a plug-in with its stack aligned to 4 bytes
// only: that is all the 32-bit Windows calling convention promises, and
// compilers for it keep no more. The plug-in's SSE2 code must then realign
// what it keeps on the stack itself, or an aligned store faults and the host
// goes down. This program loads a 32-bit DLL and makes every call a host
// makes (the entry point, the dispatcher, parameters, processReplacing, the
// editor) with the stack 0, 4, 8 and 12 bytes past a 16-byte boundary, and
// checks that the audio is the same in every case.
//
//   misaligned_stack_test DLL
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/AEffect.h"
#include "host/ERect.h"
#include "host/Opcodes.h"

namespace {

// Calls the cdecl function fn with `count` 32-bit argument words, the stack
// pointer `offset` bytes below a 16-byte boundary at the call.
__attribute__((noinline)) uint32_t callWithStackOffset(const void* fn, const uint32_t* args,
                                                      uint32_t count, uint32_t offset) {
    uint32_t result;
    __asm__ volatile(
        "movl %%esp, %%edi\n\t"
        "leal (,%%ecx,4), %%eax\n\t"
        "subl %%eax, %%esp\n\t"
        "andl $-16, %%esp\n\t"
        "subl %%edx, %%esp\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "decl %%ecx\n\t"
        "movl (%%esi,%%ecx,4), %%eax\n\t"
        "movl %%eax, (%%esp,%%ecx,4)\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(result), "+c"(count), "+d"(offset)
        : "b"(fn), "S"(args)
        : "edi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
          "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    return result;
}

// Answers the stack pointer at its call (the address of its first argument
// slot): the check that callWithStackOffset misaligns as it says.
extern "C" uint32_t stackAtCall();
__asm__(
    ".globl _stackAtCall\n"
    "_stackAtCall:\n\t"
    "leal 4(%esp), %eax\n\t"
    "ret\n");

uint32_t word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint32_t word(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterGetSampleRate) return 44100;
    if (opcode == audioMasterGetBlockSize) return 512;
    return 0;
}

struct Misaligned {
    uint32_t offset;

    VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) const {
        const uint32_t args[6] = {word(e), static_cast<uint32_t>(opcode), static_cast<uint32_t>(index),
                                  static_cast<uint32_t>(value), word(ptr), word(opt)};
        return static_cast<VstIntPtr>(
            callWithStackOffset(reinterpret_cast<const void*>(e->dispatcher), args, 6, offset));
    }
    void setParameter(AEffect* e, VstInt32 index, float value) const {
        const uint32_t args[3] = {word(e), static_cast<uint32_t>(index), word(value)};
        callWithStackOffset(reinterpret_cast<const void*>(e->setParameter), args, 3, offset);
    }
    void process(AEffect* e, float** in, float** out, VstInt32 frames) const {
        const uint32_t args[4] = {word(e), word(in), word(out), static_cast<uint32_t>(frames)};
        callWithStackOffset(reinterpret_cast<const void*>(e->processReplacing), args, 4, offset);
    }
};

// One session of a host: the audio of 64 blocks of noise, with parameter
// changes between blocks, and the editor opened, idled and closed.
bool runSession(FARPROC entry, HWND parent, uint32_t offset, std::vector<float>& audio) {
    const Misaligned m{offset};
    const uint32_t entryArgs[1] = {word(reinterpret_cast<const void*>(&hostCallback))};
    auto* e = reinterpret_cast<AEffect*>(static_cast<uintptr_t>(
        callWithStackOffset(reinterpret_cast<const void*>(entry), entryArgs, 1, offset)));
    if (!e || e->magic != kEffectMagic) return false;
    m.dispatch(e, effOpen);
    m.dispatch(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    m.dispatch(e, effSetBlockSize, 0, 512);
    m.dispatch(e, effMainsChanged, 0, 1);
    std::vector<float> inL(512), inR(512), outL(512), outR(512);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    uint32_t seed = 1;
    for (int block = 0; block < 64; ++block) {
        for (int i = 0; i < 512; ++i) {
            seed = seed * 1664525u + 1013904223u;
            inL[static_cast<size_t>(i)] = static_cast<float>(static_cast<int32_t>(seed) >> 8) / 16777216.0f;
            seed = seed * 1664525u + 1013904223u;
            inR[static_cast<size_t>(i)] = static_cast<float>(static_cast<int32_t>(seed) >> 8) / 16777216.0f;
        }
        m.setParameter(e, block % e->numParams, static_cast<float>(block % 7) / 6.0f);
        m.process(e, ins, outs, 512);
        audio.insert(audio.end(), outL.begin(), outL.end());
        audio.insert(audio.end(), outR.begin(), outR.end());
        if (block == 8) {
            ERect* rect = nullptr;
            m.dispatch(e, effEditGetRect, 0, 0, &rect);
            m.dispatch(e, effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr, 1.5f);
            m.dispatch(e, effEditOpen, 0, 0, parent);
        }
        if (block > 8 && block < 16) m.dispatch(e, effEditIdle);
        if (block == 16) m.dispatch(e, effEditClose);
    }
    m.dispatch(e, effMainsChanged, 0, 0);
    m.dispatch(e, effClose);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: misaligned_stack_test DLL\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    FARPROC entry = library ? GetProcAddress(library, "VSTPluginMain") : nullptr;
    if (!entry) {
        std::fprintf(stderr, "cannot load %s or find VSTPluginMain\n", argv[1]);
        return 1;
    }
    HWND parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 200, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    std::vector<float> reference;
    int failures = 0;
    for (uint32_t offset : {0u, 4u, 8u, 12u}) {
        const uint32_t stack = callWithStackOffset(reinterpret_cast<const void*>(&stackAtCall), nullptr, 0, offset);
        if ((stack + offset) % 16 != 0) {
            std::printf("offset %u: the call's stack was at %08x\n", offset, stack);
            ++failures;
        }
        std::vector<float> audio;
        if (!runSession(entry, parent, offset, audio)) {
            std::printf("offset %u: no effect\n", offset);
            ++failures;
            continue;
        }
        if (offset == 0) {
            reference = audio;
        } else if (audio.size() != reference.size() ||
                   std::memcmp(audio.data(), reference.data(), audio.size() * sizeof(float)) != 0) {
            std::printf("offset %u: the audio differs from the aligned calls'\n", offset);
            ++failures;
        }
        std::printf("offset %u: %zu samples\n", offset, audio.size());
    }
    if (parent) DestroyWindow(parent);
    FreeLibrary(library);
    std::printf("%s\n", failures ? "FAIL" : "PASS");
    return failures ? 1 : 0;
}
