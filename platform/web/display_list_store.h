// Display lists kept by the program itself, for a GL that has none (emscripten's emulation of
// the fixed-function GL): the names, and each list's calls as recorded between glNewList and
// glEndList, which glCallList replays. Only the calls the framework's lists are made of are
// recorded (display_lists.cpp). Pure: built natively too, where the unit tests try it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace platform::web {

enum class ListOp : std::uint8_t { Begin, End, Normal, TexCoord, Colour, Vertex, Translate, CallList };
struct ListCall {
    ListOp op = ListOp::End;
    std::uint32_t value = 0;  // Begin's mode, CallList's list
    float v[4] = {};
};

class DisplayListStore {
public:
    // The first of `range` consecutive unused names, all now in use (empty lists); 0 when range is
    // not positive or no such run is left.
    std::uint32_t generate(std::int32_t range);
    bool isList(std::uint32_t list) const { return lists_.count(list) != 0; }
    // Frees the names list .. list + range - 1; those that name no list are passed over.
    void remove(std::uint32_t list, std::int32_t range);

    // glNewList: starts recording `list` anew (execute: its calls also take effect now). False, and
    // nothing changes, for list 0 or while another list is being recorded, as the GL refuses them.
    bool open(std::uint32_t list, bool execute);
    // glEndList: the recorded calls become the list's. False when no list is being recorded.
    bool close();
    bool recording() const { return recording_ != 0; }
    bool executing() const { return recording_ == 0 || execute_; }
    void record(const ListCall& call) { pending_.push_back(call); }

    // The list's calls; null for a name that is no list.
    const std::vector<ListCall>* calls(std::uint32_t list) const;

    void setBase(std::uint32_t base) { base_ = base; }
    std::uint32_t base() const { return base_; }

private:
    std::map<std::uint32_t, std::vector<ListCall>> lists_;
    std::uint32_t recording_ = 0;
    bool execute_ = false;
    std::vector<ListCall> pending_;
    std::uint32_t base_ = 0;
};

}  // namespace platform::web
