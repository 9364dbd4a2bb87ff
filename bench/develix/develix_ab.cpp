// Two builds of Develix.so side by side in one process: each is loaded into a namespace of its
// own, and the rounds develop the bench's 1024 x 1024 12-bit mosaic into a 24-bit DIB on one
// thread, a few frames with each build in turn (which goes first turning from round to round).
// Prints each build's median milliseconds a frame, the median of the rounds' ratios (B's time
// over A's) and their quartiles, and whether both builds gave the same DIB bytes.
//
//   develix_ab A/Develix.so B/Develix.so [rounds] [interpolation type] [frames a turn]
//
// A build's Develix.so finds develix_workers.so through its run path (its own build tree), so
// a copy of the build before keeps working while the tree is rebuilt. Both orders of A and B are
// worth a run: which build takes the first turn biases the ratio by up to about 1%.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/develix/Scene.h"

namespace {

using bench::kSize;

struct Build {
    using Init = int32_t (*)(int32_t, const void*, const void*);
    using Term = int32_t (*)(int32_t);
    using Open = int32_t (*)(int32_t, int32_t);
    using Set2 = int32_t (*)(int32_t, int32_t, int32_t);
    using Set1 = int32_t (*)(int32_t, int32_t);
    using Set4 = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t);
    using Develop = int32_t (*)(int32_t, const uint16_t*, const void*, void*);

    void* lib = nullptr;
    Term term = nullptr;
    Develop develop = nullptr;
    int32_t ctx = 0, h = 0;
    std::vector<double> ms;

    template <typename F>
    F symbol(const char* name) {
        void* s = dlsym(lib, name);
        if (!s) {
            std::fprintf(stderr, "%s: %s\n", name, dlerror());
            std::exit(2);
        }
        return reinterpret_cast<F>(s);
    }

    Build(const char* path, int interpolation) {
        lib = dlmopen(LM_ID_NEWLM, path, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "%s: %s\n", path, dlerror());
            std::exit(2);
        }
        static const int kCallerData = 1;
        ctx = symbol<Init>("sdc_init")(4, &kCallerData, nullptr);
        term = symbol<Term>("sdc_term");
        h = symbol<Open>("sdp_open")(ctx, 7);
        symbol<Set2>("sdp_set_fsize")(h, kSize, kSize);
        symbol<Set4>("sdp_set_brect")(h, 0, 0, kSize, kSize);
        symbol<Set1>("sdp_set_depth")(h, 12);
        symbol<Set1>("sdp_set_interpolate_type")(h, interpolation);
        develop = symbol<Develop>("sdp_sd2dib");
    }
    ~Build() { term(ctx); }
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s A/Develix.so B/Develix.so [rounds] [type] [frames a turn]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 100;
    const int type = argc > 4 ? std::atoi(argv[4]) : 0;
    const int frames = argc > 5 ? std::atoi(argv[5]) : 4;
    ::setenv("TORMAVEX_THREADS", "1", 1);
    const std::vector<uint16_t> raw = bench::scene();
    std::vector<uint8_t> header(40, 0);
    const int32_t size = 40, side = kSize;
    std::memcpy(header.data(), &size, 4);
    std::memcpy(header.data() + 4, &side, 4);
    std::memcpy(header.data() + 8, &side, 4);
    const std::size_t bytes = static_cast<std::size_t>((3 * kSize + 3) & ~3) * kSize;
    std::vector<uint8_t> dib[2] = {std::vector<uint8_t>(bytes), std::vector<uint8_t>(bytes)};
    Build builds[2] = {Build(argv[1], type), Build(argv[2], type)};
    for (int k = 0; k < 2; ++k)
        if (builds[k].develop(builds[k].h, raw.data(), header.data(), dib[k].data()) != 0) {
            std::fprintf(stderr, "build %c: the development failed\n", 'A' + k);
            return 1;
        }
    const bool same = dib[0] == dib[1];
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double t[2];
        for (int i = 0; i < 2; ++i) {
            const int k = (i + r) % 2;
            Build& b = builds[k];
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f) b.develop(b.h, raw.data(), header.data(), dib[k].data());
            t[k] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
            b.ms.push_back(t[k]);
        }
        ratios.push_back(t[1] / t[0]);
    }
    std::printf("A %.4f ms  B %.4f ms a frame (medians)  B/A %.4f  quartiles %.4f .. %.4f  %s\n",
                quantile(builds[0].ms, 0.5), quantile(builds[1].ms, 0.5), quantile(ratios, 0.5),
                quantile(ratios, 0.25), quantile(ratios, 0.75), same ? "same bytes" : "BYTES DIFFER");
    return same ? 0 : 1;
}
