#pragma once
// What a game node says about itself in the tree dump: a few named values
// (its life, the kind of room behind a door, whether an enemy is far), in the
// order they were set. Setting a key again replaces its value.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Types.h"

namespace engine {

class NodeState {
public:
    using Value = std::variant<bool, long, double, std::string, std::vector<Rect>>;

    void set(const std::string& key, bool v) { put(key, v); }
    void set(const std::string& key, int v) { put(key, static_cast<long>(v)); }
    void set(const std::string& key, long v) { put(key, v); }
    void set(const std::string& key, double v) { put(key, v); }
    void set(const std::string& key, const char* v) { put(key, std::string(v)); }
    void set(const std::string& key, std::string v) { put(key, std::move(v)); }
    void set(const std::string& key, std::vector<Rect> v) { put(key, std::move(v)); }

    const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

private:
    void put(const std::string& key, Value v);
    std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace engine
