/*
 * Asks sway for its state by running swaymsg and turns the JSON replies into plain structs. Each
 * question starts a new process, so a result is a snapshot that may be out of date at once. The
 * window tree is walked recursively into a flat list, and the lookups by title and id filter a
 * fresh copy of that list.
 */
#include "tests/support/wayland/sway_tree.h"

#include <json/json.h>

#include <memory>
#include <sstream>

#include "testing_support/child_process.h"
#include "testing_support/wait.h"

namespace testing_support::wayland {

namespace {

// A failed command and an unreadable reply both give nullopt, which the callers turn into an empty
// list.
std::optional<Json::Value> ask(const char* type)
{
    ProcessOptions options;
    options.arguments = {"-r", "-t", type};
    const ProcessResult result = runProcess("swaymsg", options);
    if (!result.exitedWith(0))
        return std::nullopt;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(result.out);
    if (!Json::parseFromStream(builder, in, &root, &errors))
        return std::nullopt;
    return root;
}

// A missing member reads as 0, so a node without a rectangle yields an empty one.
Rect rectOf(const Json::Value& node)
{
    const Json::Value& r = node["rect"];
    return {r["x"].asInt(), r["y"].asInt(), r["width"].asInt(), r["height"].asInt()};
}

// Views are the nodes with a shell (xdg_shell or xwayland); the rest are containers.
void collect(const Json::Value& node, const std::string& output, std::vector<SwayWindow>& windows)
{
    const std::string type = node["type"].asString();
    // A window does not repeat its output's name here, so the nearest output above it hands the
    // name down the recursion.
    const std::string here = type == "output" ? node["name"].asString() : output;
    if (node.isMember("shell")) {
        SwayWindow window;
        window.id = node["id"].asInt64();
        // The name and app_id may be null, which is kept as an empty string.
        window.title = node["name"].isString() ? node["name"].asString() : std::string();
        window.appId = node["app_id"].isString() ? node["app_id"].asString() : std::string();
        window.pid = node["pid"].asInt();
        window.area = rectOf(node);
        window.output = here;
        window.fullScreen = node["fullscreen_mode"].asInt() != 0;
        window.focused = node["focused"].asBool();
        windows.push_back(window);
    }
    // Floating windows hang in a list of their own; a node lacking either list simply adds
    // nothing.
    for (const char* children : {"nodes", "floating_nodes"})
        for (const Json::Value& child : node[children]) collect(child, here, windows);
}

}  // namespace

std::vector<SwayWindow> swayWindows()
{
    std::vector<SwayWindow> windows;
    if (const auto tree = ask("get_tree"))
        collect(*tree, "", windows);
    return windows;
}

std::vector<SwayOutput> swayOutputs()
{
    std::vector<SwayOutput> outputs;
    // Outputs that are switched off are left out, as they show no part of the layout.
    if (const auto list = ask("get_outputs"))
        for (const Json::Value& output : *list)
            if (output["active"].asBool())
                outputs.push_back({output["name"].asString(), rectOf(output)});
    return outputs;
}

std::vector<SwayWindow> windowsWithTitle(const std::string& title)
{
    std::vector<SwayWindow> found;
    // The list is a temporary of this loop, so its elements can be moved out.
    for (SwayWindow& window : swayWindows())
        if (window.title == title)
            found.push_back(std::move(window));
    return found;
}

std::optional<SwayWindow> findWindowByTitle(const std::string& title, std::chrono::milliseconds timeout)
{
    std::optional<SwayWindow> found;
    waitUntil(
        [&] {
            const auto windows = windowsWithTitle(title);
            // A window listed with no area yet counts as not there, so the caller gets a usable
            // rectangle. As found is set just before success, it stays nullopt at the timeout.
            if (windows.empty() || windows.front().area.empty())
                return false;
            found = windows.front();
            return true;
        },
        timeout, std::chrono::milliseconds(20));
    return found;
}

std::optional<SwayWindow> windowById(long id)
{
    for (SwayWindow& window : swayWindows())
        if (window.id == id)
            return std::move(window);
    return std::nullopt;
}

}  // namespace testing_support::wayland
