// A recording Android bridge for tests: it answers the calls a toast makes, queues the tasks
// handed to the UI thread until RunUiThread, and notes every toast that is shown.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/android_bridge.h"

namespace pawlour::androidtest {

class FakeAndroid : public AndroidBridge {
public:
    static constexpr long kActivity = 1, kContext = 2, kShortLength = 0;

    JavaRef GetStaticObjectField(const std::string& cls, const std::string& field) override {
        return JavaRef{cls == kPlayerClass && field == "currentActivity" ? kActivity : 0};
    }
    int GetStaticIntField(const std::string& cls, const std::string& field) override {
        return cls == "android.widget.Toast" && field == "LENGTH_SHORT" ? static_cast<int>(kShortLength) : -1;
    }
    JavaRef CallObjectMethod(JavaRef object, const std::string& method, const std::vector<JavaArg>&) override {
        if (object.id == kActivity && method == "getApplicationContext") return JavaRef{kContext};
        if (method == "show" && toasts_.count(object.id)) shown.push_back(toasts_[object.id]);
        return {};
    }
    JavaRef CallStaticObjectMethod(const std::string& cls, const std::string& method,
                                   const std::vector<JavaArg>& args) override {
        if (cls != "android.widget.Toast" || method != "makeText" || args.size() != 3) return {};
        const auto* context = std::get_if<JavaRef>(&args[0]);
        const auto* text = std::get_if<JavaRef>(&args[1]);
        const auto* length = std::get_if<int>(&args[2]);
        if (!context || context->id != kContext || !text || !strings_.count(text->id) || !length ||
            *length != kShortLength)
            return {};
        toasts_[++next_] = strings_[text->id];
        return JavaRef{next_};
    }
    JavaRef NewString(const std::string& text) override {
        strings_[++next_] = text;
        return JavaRef{next_};
    }
    void RunOnUiThread(JavaRef activity, std::function<void()> task) override {
        if (activity.id == kActivity) uiTasks_.push_back(std::move(task));
    }

    /// Runs the tasks handed to the UI thread so far, in order.
    void RunUiThread() {
        auto tasks = std::move(uiTasks_);
        uiTasks_.clear();
        for (auto& t : tasks) t();
    }
    [[nodiscard]] size_t WaitingTasks() const { return uiTasks_.size(); }

    std::vector<std::string> shown;  ///< texts of the toasts shown, in order

private:
    long next_ = 100;
    std::map<long, std::string> strings_, toasts_;
    std::vector<std::function<void()>> uiTasks_;
};

}  // namespace pawlour::androidtest
