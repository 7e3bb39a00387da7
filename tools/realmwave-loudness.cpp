// realmwave-loudness: the loudness of a capture of the game's sound output, as SDL's disk audio
// driver writes it (raw 32-bit float samples, interleaved), or of a stretch of it:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/out.raw realmwave --script ... &&
//   realmwave-loudness /tmp/out.raw --from 2 --to 40
//
// prints the integrated loudness (LUFS), the loudest sample (dBFS) and the length measured. With
// --segments it cuts the capture at every silence of half a second or more and measures each
// stretch of sound on its own (a script that plays one track after another, with a pause between).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/synth_loudness.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: realmwave-loudness FILE [--rate HZ] [--channels N] [--from SECONDS] [--to SECONDS]\n"
                 "                          [--segments]\n"
                 "  FILE: raw 32-bit float samples, interleaved (SDL's disk audio driver); rate 48000 and\n"
                 "  2 channels unless given\n");
    return 2;
}

bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string file;
    double rate = 48000, channels = 2, from = 0, to = -1;
    bool segments = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--segments") {
            segments = true;
            continue;
        }
        double* target = a == "--rate"       ? &rate
                         : a == "--channels" ? &channels
                         : a == "--from"     ? &from
                         : a == "--to"       ? &to
                                             : nullptr;
        if (target) {
            if (i + 1 >= argc || !Number(argv[++i], *target)) {
                std::fprintf(stderr, "realmwave-loudness: %s wants a number\n", a.c_str());
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "realmwave-loudness: unknown option %s\n", a.c_str());
            return Usage();
        } else {
            file = a;
        }
    }
    if (file.empty() || rate < 1000 || channels < 1 || channels > 8) return Usage();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "realmwave-loudness: cannot read %s\n", file.c_str());
        return 1;
    }
    std::vector<float> samples;
    float v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / ch;
    const auto first = std::min(frames, static_cast<std::size_t>(std::max(0.0, from) * rate));
    const std::size_t last = to < 0 ? frames : std::min(frames, static_cast<std::size_t>(to * rate));
    if (last <= first) {
        std::fprintf(stderr, "realmwave-loudness: nothing between %.1f s and %.1f s (the file is %.1f s)\n",
                     from, to, static_cast<double>(frames) / rate);
        return 1;
    }
    auto report = [&](std::size_t a, std::size_t b) {
        float peak = 0;
        for (std::size_t i = a * ch; i < b * ch; ++i) peak = std::max(peak, std::fabs(samples[i]));
        const float lufs = rw::synth::IntegratedLoudness(samples.data() + a * ch, b - a,
                                                         static_cast<int>(channels), static_cast<int>(rate));
        std::printf("%7.1f s to %7.1f s: integrated %.1f LUFS  peak %.1f dBFS\n",
                    static_cast<double>(a) / rate, static_cast<double>(b) / rate, lufs,
                    peak > 0 ? 20.0 * std::log10(peak) : -100.0);
    };
    if (!segments) {
        report(first, last);
        return 0;
    }
    // A silence: half a second of frames all under -80 dBFS.
    const auto gap = static_cast<std::size_t>(0.5 * rate);
    constexpr float kSilent = 1e-4f;
    std::size_t start = first, quiet = 0;
    bool inSound = false;
    for (std::size_t f = first; f < last; ++f) {
        bool silent = true;
        for (std::size_t c = 0; c < ch; ++c) silent = silent && std::fabs(samples[f * ch + c]) < kSilent;
        if (!silent) {
            if (!inSound) start = f;
            inSound = true;
            quiet = 0;
        } else if (inSound && ++quiet >= gap) {
            report(start, f + 1 - quiet);
            inSound = false;
        }
    }
    if (inSound) report(start, last - quiet);
    return 0;
}
