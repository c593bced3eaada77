// A small scene built in code: it proves the build runs until the real scenes arrive.
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

const bool registered = [] {
    RegisterCodeScene("Boot", [](Runtime& rt) -> std::optional<std::string> {
        rt.Create("Boot");
        Log::Info("Boot scene ready");
        return std::nullopt;
    });
    return true;
}();

}  // namespace
}  // namespace pawlour
