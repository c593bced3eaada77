// Fuzz targets: every reader of bytes that come from outside the program, each fed arbitrary
// input by libFuzzer (scripts/fuzz) and, in every test run, the files of its corpus
// (tests/fuzz/corpus/NAME/), so that an input that once crashed stays a regression test.
//
// A target is one line in a targets_*.cpp file of this folder:
//
//     PAWLOUR_FUZZ_TARGET(replay, [](std::string_view bytes) { (void)ParseReplayText(bytes); });
//
// and a folder tests/fuzz/corpus/replay/ of seed inputs. A target must not leak, must not
// print (log lines go nowhere while it runs), and calls FuzzCheck for what must hold for any
// input; a sanitizer report or a failed check is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pawlour::fuzz {

using Target = std::function<void(std::string_view bytes)>;

/// Every target by name.
inline std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

/// Adds `target` under `name`; returns true so that it can initialize a static.
inline bool AddTarget(const std::string& name, Target target) {
    Targets()[name] = std::move(target);
    return true;
}

/// What a failed check does: under libFuzzer, abort (a finding); the corpus test makes it
/// throw, to name the input.
inline std::function<void(const char* what)>& OnFailedCheck() {
    static std::function<void(const char*)> fail = [](const char* what) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    };
    return fail;
}

/// A finding when `holds` is false.
inline void FuzzCheck(bool holds, const char* what) {
    if (!holds) OnFailedCheck()(what);
}

/// A folder of this process's own for targets that must read from files; emptied by the
/// target that uses it.
std::string ScratchDir();

}  // namespace pawlour::fuzz

#define PAWLOUR_FUZZ_CONCAT2(a, b) a##b
#define PAWLOUR_FUZZ_CONCAT(a, b) PAWLOUR_FUZZ_CONCAT2(a, b)
/// Registers the fuzz target `name` (a plain word) running `fn(std::string_view bytes)`.
#define PAWLOUR_FUZZ_TARGET(name, fn) \
    static const bool PAWLOUR_FUZZ_CONCAT(kFuzzTarget_, name) = ::pawlour::fuzz::AddTarget(#name, fn)
